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
#include "platform/ports/RoutePort.h"

namespace dezor {

class JournaledRoutes final : public RoutePort {
 public:
  JournaledRoutes(RoutePort& routes, NetworkJournal& journal) : routes_(routes), journal_(journal) {}

  Ipv4ForwardTable ReadForwardTable() override { return routes_.ReadForwardTable(); }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return routes_.ReadAddressTable(); }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return routes_.ReadNeighbourTable(); }
  std::vector<AdapterReport> ReadAdapters() override { return routes_.ReadAdapters(); }

  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override;
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override;
  std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) override;

 private:
  RoutePort& routes_;
  NetworkJournal& journal_;
};

}  // namespace dezor
