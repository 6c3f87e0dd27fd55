#pragma once
// A routing table that does something around its writes: reads pass straight
// through, and a single write goes through the list form, so a decorator
// writes only CreateForwardEntries and DeleteForwardEntries.
#include "core/ports/RoutePort.h"

namespace dezor {

class RouteWritesDecorator : public RoutePort {
 public:
  explicit RouteWritesDecorator(RoutePort& routes) : routes_(routes) {}

  Ipv4ForwardTable ReadForwardTable() override { return routes_.ReadForwardTable(); }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return routes_.ReadAddressTable(); }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return routes_.ReadNeighbourTable(); }
  std::vector<AdapterReport> ReadAdapters() override { return routes_.ReadAdapters(); }

  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) final {
    return CreateForwardEntries(std::span(&row, 1)).front();
  }
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) final {
    return DeleteForwardEntries(std::span(&row, 1)).front();
  }

 protected:
  RoutePort& routes_;
};

}  // namespace dezor
