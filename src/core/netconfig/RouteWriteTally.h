#pragma once
// The routing table with a count of what its writes did since the last look:
// routes added, routes removed, and writes the system refused, by error
// number (5010 for a route already there and 1168 for one not there among
// them). Everything passes straight through.
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/ports/RoutePort.h"

namespace dezor {

struct RouteWriteCounts {
  std::size_t added = 0;
  std::size_t removed = 0;
  std::map<std::uint32_t, std::size_t> refused;  // error number -> writes

  bool operator==(const RouteWriteCounts&) const = default;
};

class RouteWriteTally final : public RoutePort {
 public:
  explicit RouteWriteTally(RoutePort& routes) : routes_(routes) {}

  // The counts since the last call, which starts them again.
  RouteWriteCounts Take();

  Ipv4ForwardTable ReadForwardTable() override { return routes_.ReadForwardTable(); }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return routes_.ReadAddressTable(); }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return routes_.ReadNeighbourTable(); }
  std::vector<AdapterReport> ReadAdapters() override { return routes_.ReadAdapters(); }
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override;
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override;
  std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) override;

 private:
  void Count(std::uint32_t result, std::size_t& done);

  RoutePort& routes_;
  RouteWriteCounts counts_;
};

}  // namespace dezor
