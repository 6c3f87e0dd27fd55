/*
 * Simulates a machine's IPv4 configuration in memory and answers route, address, neighbour and
 * adapter reads from it. Routes live in routes_, keyed by the sorted read's order, while
 * identities_ maps the fields that make a route unique to that key, so whatever adds or removes a
 * route must change both maps together. CreateForwardEntry applies the system's rules before it
 * reaches Insert; the configuration calls go to Insert directly. An interface has to be added
 * before CreateForwardEntry accepts routes on it, and removing it clears its routes and
 * neighbours.
 */
#include "platform/sim/SimRouteMachine.h"

#include <algorithm>
#include <cstdio>

#include "core/base/Ipv4Text.h"

namespace dezor::sim {

namespace {

constexpr std::uint32_t kHostMask = 0xFFFFFFFFu;
constexpr std::uint32_t kInfiniteAge = 0xFFFFFFFFu;
constexpr std::uint32_t kTunnelMetric = 1;
constexpr std::uint32_t kFirstTunnelIndex = 20;

std::uint32_t Address(const char16_t* dotted) { return ParseIpv4(dotted).value_or(0); }

std::string Utf8(TextView text) { return TextToUtf8(text); }

std::string Dotted(std::uint32_t address) { return Utf8(FormatIpv4(address)); }

// The adapter's own address as next hop marks the destination as directly attached.
Ipv4ForwardRow LocalRoute(std::uint32_t destination, std::uint32_t mask, const SimInterface& adapter,
                          std::uint32_t metric) {
  Ipv4ForwardRow row;
  row.destination = destination;
  row.mask = mask;
  row.nextHop = adapter.address;
  row.interfaceIndex = adapter.index;
  row.type = SimRouteMachine::kTypeDirect;
  row.protocol = SimRouteMachine::kProtocolLocal;
  row.age = kInfiniteAge;
  row.metric1 = metric;
  return row;
}

// The class network of an address (A: /8, B: /16, C: /24), as dial-up
// connections add for their client address when they do not take the default
// gateway.
std::uint32_t ClassMask(std::uint32_t address) {
  const std::uint32_t first = address & 0xFFu;
  if (first < 128) return Address(u"255.0.0.0");
  if (first < 192) return Address(u"255.255.0.0");
  return Address(u"255.255.255.0");
}

}  // namespace

SimRouteMachine SimRouteMachine::HomeComputer() {
  SimRouteMachine machine;
  SimInterface loopback;
  loopback.index = 1;
  loopback.name = u"{6F2E7A3C-0B1D-4E8A-9C55-0A1B2C3D4E01}";
  loopback.address = Address(u"127.0.0.1");
  loopback.mask = Address(u"255.0.0.0");
  loopback.metric = 75;
  loopback.loopback = true;
  machine.AddInterface(loopback);
  SimInterface ethernet;
  ethernet.index = 11;
  ethernet.name = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
  ethernet.address = Address(u"192.168.1.100");
  ethernet.mask = Address(u"255.255.255.0");
  ethernet.gateway = Address(u"192.168.1.1");
  ethernet.metric = 25;
  // Together the two interfaces yield eleven routes: five local ones each, plus the Ethernet
  // default route.
  machine.AddInterface(ethernet);
  return machine;
}

SimRouteMachine::Order SimRouteMachine::OrderOf(const Ipv4ForwardRow& row) {
  return {HostOrder(row.destination), row.protocol,        row.policy,
          HostOrder(row.nextHop),     HostOrder(row.mask), row.interfaceIndex};
}

// Metric, type, protocol and policy stay out, so two rows that differ only in those count as the
// same route.
SimRouteMachine::Identity SimRouteMachine::IdentityOf(const Ipv4ForwardRow& row) {
  return {row.destination, row.mask, row.nextHop, row.interfaceIndex};
}

Ipv4ForwardTable SimRouteMachine::ReadForwardTable() {
  Ipv4ForwardTable table;
  // A forced error wins over the table's content, even when there are no routes.
  if (sizeQueryError) {
    table.sizeQueryError = *sizeQueryError;
    return table;
  }
  if (routes_.empty()) {
    table.sizeQueryError = kNoData;
    return table;
  }
  // With rows present, the size query's normal answer is that the buffer is too small; this is not
  // a failure, and the rows come with it.
  table.sizeQueryError = kErrorInsufficientBuffer;
  table.rows = Routes();
  return table;
}

// The pointer leads into interfaces_ and holds only until an interface is added or removed.
const SimInterface* SimRouteMachine::FindInterface(std::uint32_t index) const {
  for (const SimInterface& adapter : interfaces_) {
    if (adapter.index == index) return &adapter;
  }
  return nullptr;
}

bool SimRouteMachine::Reachable(const SimInterface& adapter, std::uint32_t nextHop) const {
  if (nextHop == 0 || nextHop == adapter.address) return true;
  // A point-to-point tunnel and a host address have no neighbours.
  if (adapter.tunnel || adapter.mask == kHostMask) return false;
  return (nextHop & adapter.mask) == (adapter.address & adapter.mask);
}

std::uint32_t SimRouteMachine::CreateForwardEntry(const Ipv4ForwardRow& row) {
  ++createCalls;
  const SimInterface* adapter = FindInterface(row.interfaceIndex);
  if (row.protocol != kProtocolNetworkManagement || !IsContiguousMask(row.mask) ||
      (row.destination & ~row.mask) != 0 || adapter == nullptr ||
      !Reachable(*adapter, row.nextHop)) {
    ++failedCreates;
    return kInvalidParameter;
  }
  // Checked here because Insert drops a duplicate silently and could not report the error.
  if (identities_.contains(IdentityOf(row))) {
    ++failedCreates;
    return kAlreadyExists;
  }
  Insert(row);
  return 0;
}

// Looks the route up by identity alone, so the caller's metric or protocol need not match the
// stored row.
std::uint32_t SimRouteMachine::DeleteForwardEntry(const Ipv4ForwardRow& row) {
  ++deleteCalls;
  const auto found = identities_.find(IdentityOf(row));
  if (found == identities_.end()) {
    ++failedDeletes;
    return kNotFound;
  }
  // The route goes first: its key is stored in the identity entry, which the next line destroys.
  routes_.erase(found->second);
  identities_.erase(found);
  return 0;
}

std::vector<Ipv4AddressRow> SimRouteMachine::ReadAddressTable() {
  std::vector<Ipv4AddressRow> rows;
  for (const SimInterface& adapter : interfaces_) {
    rows.push_back({adapter.address, adapter.mask, adapter.index});
  }
  std::sort(rows.begin(), rows.end(), [](const Ipv4AddressRow& a, const Ipv4AddressRow& b) {
    return HostOrder(a.address) < HostOrder(b.address);
  });
  return rows;
}

std::vector<Ipv4NeighbourRow> SimRouteMachine::ReadNeighbourTable() { return neighbours_; }

std::vector<AdapterReport> SimRouteMachine::ReadAdapters() {
  std::vector<AdapterReport> adapters;
  for (const SimInterface& adapter : interfaces_) {
    adapters.push_back({adapter.name, adapter.index, adapter.gateway, {{adapter.address, adapter.mask}}});
  }
  return adapters;
}

// The first route of an identity stays: a second one with another metric is ignored, not merged,
// so changing a route means removing it first.
void SimRouteMachine::Insert(const Ipv4ForwardRow& row) {
  const auto [identity, added] = identities_.emplace(IdentityOf(row), OrderOf(row));
  if (added) routes_.emplace(identity->second, row);
}

void SimRouteMachine::EraseIf(const std::function<bool(const Ipv4ForwardRow&)>& remove) {
  for (auto route = routes_.begin(); route != routes_.end();) {
    if (remove(route->second)) {
      // The identity is computed from the stored row, so it has to be erased while that row still
      // exists.
      identities_.erase(IdentityOf(route->second));
      route = routes_.erase(route);
    } else {
      ++route;
    }
  }
}

void SimRouteMachine::AddLocalRoutes(const SimInterface& adapter) {
  // An interface metric of 25 gives 281 for each local route.
  const std::uint32_t onLinkMetric = 256 + adapter.metric;
  const std::uint32_t network = adapter.address & adapter.mask;
  if (adapter.mask != kHostMask) {
    Insert(LocalRoute(network, adapter.mask, adapter, onLinkMetric));
    Insert(LocalRoute(network | ~adapter.mask, kHostMask, adapter, onLinkMetric));
  }
  Insert(LocalRoute(adapter.address, kHostMask, adapter, onLinkMetric));
  Insert(LocalRoute(Address(u"224.0.0.0"), Address(u"240.0.0.0"), adapter, onLinkMetric));
  Insert(LocalRoute(kHostMask, kHostMask, adapter, onLinkMetric));
}

void SimRouteMachine::AddInterface(const SimInterface& adapter) {
  // An interface with the same index is replaced, and routes created on the old one go with it.
  RemoveInterface(adapter.index);
  interfaces_.push_back(adapter);
  AddLocalRoutes(adapter);
  if (adapter.gateway != 0) {
    Ipv4ForwardRow defaultRoute;
    defaultRoute.nextHop = adapter.gateway;
    defaultRoute.interfaceIndex = adapter.index;
    defaultRoute.type = kTypeIndirect;
    defaultRoute.protocol = kProtocolNetworkManagement;
    defaultRoute.age = kInfiniteAge;
    defaultRoute.metric1 = adapter.metric;
    Insert(defaultRoute);
    AddNeighbour(adapter.gateway, adapter.index);
  }
}

// An unknown index changes nothing.
void SimRouteMachine::RemoveInterface(std::uint32_t index) {
  std::erase_if(interfaces_, [index](const SimInterface& adapter) { return adapter.index == index; });
  std::erase_if(neighbours_,
                [index](const Ipv4NeighbourRow& row) { return row.interfaceIndex == index; });
  EraseIf([index](const Ipv4ForwardRow& row) { return row.interfaceIndex == index; });
}

// Even the interface index goes unchecked; a row whose identity exists already is dropped.
void SimRouteMachine::AddMachineRoute(const Ipv4ForwardRow& row) { Insert(row); }

// An address has one row across all interfaces: adding it again under another interface moves it
// there.
void SimRouteMachine::AddNeighbour(std::uint32_t address, std::uint32_t interfaceIndex) {
  RemoveNeighbour(address);
  neighbours_.push_back({address, interfaceIndex});
}

void SimRouteMachine::RemoveNeighbour(std::uint32_t address) {
  std::erase_if(neighbours_, [address](const Ipv4NeighbourRow& row) { return row.address == address; });
}

std::uint32_t SimRouteMachine::AddTunnel(TextView clientAddress, bool remoteDefaultGateway) {
  const std::optional<std::uint32_t> address = ParseIpv4(clientAddress);
  if (!address) return 0;
  // Takes the lowest free number: with 20 and 22 in use, the new tunnel gets 21. Starting above
  // zero keeps 0 free as the failure result.
  std::uint32_t index = kFirstTunnelIndex;
  while (FindInterface(index) != nullptr) ++index;
  SimInterface tunnel;
  tunnel.index = index;
  char name[64];
  // The index makes the name unique: 20 ends it in 0014.
  std::snprintf(name, sizeof name, "{2B7C9A10-5E3F-4C21-8D6A-00000000%04X}", index);
  tunnel.name = Utf8ToText(name);
  tunnel.address = *address;
  tunnel.mask = kHostMask;
  tunnel.metric = kTunnelMetric;
  tunnel.tunnel = true;
  interfaces_.push_back(tunnel);
  AddLocalRoutes(tunnel);
  Ipv4ForwardRow route;
  route.nextHop = *address;
  route.interfaceIndex = index;
  route.type = kTypeDirect;
  route.protocol = kProtocolNetworkManagement;
  route.age = kInfiniteAge;
  route.metric1 = kTunnelMetric;
  if (!remoteDefaultGateway) {
    route.mask = ClassMask(*address);
    route.destination = *address & route.mask;
  }
  Insert(route);
  return index;
}

void SimRouteMachine::RemoveTunnels() {
  // Indexes are gathered first because RemoveInterface erases from interfaces_, which would break
  // a loop running over it.
  std::vector<std::uint32_t> tunnels;
  for (const SimInterface& adapter : interfaces_) {
    if (adapter.tunnel) tunnels.push_back(adapter.index);
  }
  for (std::uint32_t index : tunnels) RemoveInterface(index);
}

// With several tunnels up, the one added first is reported.
std::optional<std::uint32_t> SimRouteMachine::TunnelIndex() const {
  for (const SimInterface& adapter : interfaces_) {
    if (adapter.tunnel) return adapter.index;
  }
  return std::nullopt;
}

std::vector<Ipv4ForwardRow> SimRouteMachine::Routes() const {
  std::vector<Ipv4ForwardRow> rows;
  rows.reserve(routes_.size());
  // The map already iterates in the order of OrderOf, so no sort is needed.
  for (const auto& [order, row] : routes_) rows.push_back(row);
  return rows;
}

std::string SimRouteMachine::DescribeRoute(const Ipv4ForwardRow& row) {
  return Dotted(row.destination) + "/" + Dotted(row.mask) + " via " + Dotted(row.nextHop) +
         " if " + std::to_string(row.interfaceIndex) + " metric " + std::to_string(row.metric1) +
         " type " + std::to_string(row.type) + " proto " + std::to_string(row.protocol);
}

std::string SimRouteMachine::Dump() const {
  std::string dump = "routes (" + std::to_string(routes_.size()) + "):\n";
  for (const auto& [order, row] : routes_) dump += "  " + DescribeRoute(row) + "\n";
  dump += "interfaces:\n";
  for (const SimInterface& adapter : interfaces_) {
    dump += "  " + std::to_string(adapter.index) + " " + Utf8(adapter.name) + " " +
            Dotted(adapter.address) + "/" + Dotted(adapter.mask);
    if (adapter.gateway != 0) dump += " gateway " + Dotted(adapter.gateway);
    dump += " metric " + std::to_string(adapter.metric);
    if (adapter.tunnel) dump += " tunnel";
    dump += "\n";
  }
  dump += "arp:\n";
  for (const Ipv4NeighbourRow& row : neighbours_) {
    dump += "  " + Dotted(row.address) + " if " + std::to_string(row.interfaceIndex) + "\n";
  }
  return dump;
}

}  // namespace dezor::sim
