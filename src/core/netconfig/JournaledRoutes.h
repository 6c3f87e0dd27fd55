#pragma once
// The routing table with every write journaled first: a route the client is
// about to add is recorded before it is added, a machine's route it is about
// to delete is recorded whole before it goes. The table is read once per list
// of writes, and only what will change is recorded: a route that is already
// in the table (the machine's own, which the system refuses with 5010) is
// not the client's to remove later, and a route that is not there (refused
// with 1168) is not the machine's to put back. What the system refused all
// the same is taken out again afterwards. A list costs one save before its
// writes and, when something was refused or put back, one after. Reads pass
// straight through.
#include "core/netconfig/NetworkJournal.h"
#include "core/netconfig/RouteWritesDecorator.h"

namespace dezor {

class JournaledRoutes final : public RouteWritesDecorator {
 public:
  JournaledRoutes(RoutePort& routes, NetworkJournal& journal)
      : RouteWritesDecorator(routes), journal_(journal) {}

  std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) override;

  // Forgets the routes the client added that the table no longer has:
  // Windows takes a tunnel's routes away with its interface, so the game
  // routes are gone before the disconnect would delete them, and each
  // connection's tunnel has an address and an interface of its own. Nothing
  // when the table cannot be read.
  void ForgetRoutesGone();

 private:
  NetworkJournal& journal_;
};

}  // namespace dezor
