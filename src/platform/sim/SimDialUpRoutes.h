#pragma once
// The routing table of a simulated machine whose dial-up tunnel follows the
// simulated RAS. Before every look at the tables (and on Sync), a connection
// that is up has its tunnel interface, with its client address and the
// remote default gateway when its entry asked for one; a connection that has
// gone down has taken the tunnel and the tunnel's routes with it, as Windows
// does.
#include <optional>

#include "core/ports/RoutePort.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor::sim {

class SimDialUpRoutes final : public RoutePort {
 public:
  SimDialUpRoutes(SimRouteMachine& machine, SimRas& ras) : machine_(machine), ras_(ras) {}

  // Brings the tunnel interface in line with the connections RAS has up.
  void Sync();

  Ipv4ForwardTable ReadForwardTable() override;
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override;
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override;
  std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<Ipv4AddressRow> ReadAddressTable() override;
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override;
  std::vector<AdapterReport> ReadAdapters() override;

 private:
  SimRouteMachine& machine_;
  SimRas& ras_;
  // The connection the tunnel belongs to.
  std::optional<RasHandle> tunnelOf_;
};

}  // namespace dezor::sim
