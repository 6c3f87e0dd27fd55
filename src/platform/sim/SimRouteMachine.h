#pragma once
// A simulated Windows machine's IPv4 tables behind the RoutePort: interfaces
// with their address, the routes Windows keeps for them (local, subnet,
// broadcast and multicast routes, the default route through a gateway), ARP
// rows and the adapter report, and the rules CreateIpForwardEntry and
// DeleteIpForwardEntry apply:
//
//   - the protocol must be 3 (network management), the mask contiguous and
//     the destination inside it; the interface must exist and the next hop
//     must be reachable on it (0.0.0.0, the interface's own address or an
//     address of its subnet): otherwise 87 (invalid parameter);
//   - a second route with the same destination, mask, next hop and interface
//     gives 5010 (object already exists);
//   - deleting a route that is not there gives 1168 (not found).
//
// Reads are sorted as the system sorts on request: by destination, then
// protocol, policy and next hop. A tunnel interface (a dial-up connection)
// can be added with its client address and removed again; removing it
// removes every route on it, as Windows does when the connection goes down.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/ports/RoutePort.h"

namespace dezor::sim {

struct SimInterface {
  std::uint32_t index = 0;
  Text name;                  // the adapter's key name, "{GUID}"
  std::uint32_t address = 0;  // network byte order, as every address here
  std::uint32_t mask = 0;
  std::uint32_t gateway = 0;  // 0: none
  std::uint32_t metric = 0;   // the interface metric
  bool loopback = false;
  bool tunnel = false;

  bool operator==(const SimInterface&) const = default;
};

class SimRouteMachine final : public RoutePort {
 public:
  static constexpr std::uint32_t kInvalidParameter = 87;     // ERROR_INVALID_PARAMETER
  static constexpr std::uint32_t kNoData = 232;              // ERROR_NO_DATA
  static constexpr std::uint32_t kNotFound = 1168;           // ERROR_NOT_FOUND
  static constexpr std::uint32_t kAlreadyExists = 5010;      // ERROR_OBJECT_ALREADY_EXISTS
  static constexpr std::uint32_t kProtocolLocal = 2;
  static constexpr std::uint32_t kProtocolNetworkManagement = 3;
  static constexpr std::uint32_t kTypeDirect = 3;
  static constexpr std::uint32_t kTypeIndirect = 4;

  // A machine without interfaces or routes.
  SimRouteMachine() = default;

  // A home computer: the loopback interface (index 1) and one Ethernet
  // adapter (index 11, "{4D36E972-E325-11CE-BFC1-08002BE10318}",
  // 192.168.1.100/24, gateway 192.168.1.1, metric 25) with its default
  // route, and the gateway in the ARP table.
  static SimRouteMachine HomeComputer();

  // RoutePort.
  Ipv4ForwardTable ReadForwardTable() override;
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override;
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override;
  std::vector<Ipv4AddressRow> ReadAddressTable() override;
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override;
  std::vector<AdapterReport> ReadAdapters() override;

  // --- The machine's own configuration (no rules applied) ---

  // The interface with its local routes (and the loopback's), and with a
  // gateway its default route and the gateway's ARP row.
  void AddInterface(const SimInterface& adapter);
  // Removes the interface, its address, its ARP rows and every route on it.
  void RemoveInterface(std::uint32_t index);
  // A route of the machine itself (a persistent route, say), as given.
  void AddMachineRoute(const Ipv4ForwardRow& row);
  void AddNeighbour(std::uint32_t address, std::uint32_t interfaceIndex);
  void RemoveNeighbour(std::uint32_t address);

  // A dial-up connection comes up with `clientAddress` (dotted text): a new
  // interface (the next free index from 20 on) with its host route, and
  // either a default route through the tunnel (`remoteDefaultGateway`) or the
  // class route of the client address. Returns the interface index; 0 when
  // the address is not a dotted quad (nothing is added).
  std::uint32_t AddTunnel(TextView clientAddress, bool remoteDefaultGateway);
  // Every tunnel interface goes, with its routes.
  void RemoveTunnels();
  std::optional<std::uint32_t> TunnelIndex() const;

  // --- Inspection ---

  // The routing table as a sorted read returns it.
  std::vector<Ipv4ForwardRow> Routes() const;
  const std::vector<SimInterface>& Interfaces() const { return interfaces_; }
  // Routes, interfaces and ARP rows, one per line, for logs and test failures.
  std::string Dump() const;
  static std::string DescribeRoute(const Ipv4ForwardRow& row);

  // How many creates and deletes were asked, and how many of them failed.
  std::size_t createCalls = 0;
  std::size_t deleteCalls = 0;
  std::size_t failedCreates = 0;
  std::size_t failedDeletes = 0;

  // Not empty: the size query reports this error and no rows are read.
  std::optional<std::uint32_t> sizeQueryError;

 private:
  const SimInterface* FindInterface(std::uint32_t index) const;
  bool Reachable(const SimInterface& adapter, std::uint32_t nextHop) const;
  void AddLocalRoutes(const SimInterface& adapter);
  void Insert(const Ipv4ForwardRow& row);
  void EraseIf(const std::function<bool(const Ipv4ForwardRow&)>& remove);

  // The sorted read's order, then the rest of the identity.
  using Order = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                           std::uint32_t, std::uint32_t>;
  // Destination, mask, next hop and interface: what makes a route unique.
  using Identity = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
  static Order OrderOf(const Ipv4ForwardRow& row);
  static Identity IdentityOf(const Ipv4ForwardRow& row);

  std::vector<SimInterface> interfaces_;
  std::map<Order, Ipv4ForwardRow> routes_;
  std::map<Identity, Order> identities_;
  std::vector<Ipv4NeighbourRow> neighbours_;
};

}  // namespace dezor::sim
