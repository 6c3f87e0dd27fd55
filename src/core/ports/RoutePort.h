#pragma once
// The IPv4 side of IP Helper as the client uses it: the routing table (read
// sorted, rows created and deleted), the address and ARP tables that tell
// which interface reaches an address, and the adapter report that names the
// adapters' registry keys. Results are Windows error numbers (0 is success);
// no call throws.
//
// Addresses are 32-bit IPv4 addresses in network byte order, as IP Helper
// keeps them: the first number of the dotted quad is the lowest-addressed
// byte (on a little-endian machine, the lowest 8 bits of the value).
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;

// One row of the IPv4 routing table (MIB_IPFORWARDROW, field for field).
struct Ipv4ForwardRow {
  std::uint32_t destination = 0;
  std::uint32_t mask = 0;
  std::uint32_t policy = 0;
  std::uint32_t nextHop = 0;
  std::uint32_t interfaceIndex = 0;
  std::uint32_t type = 0;      // 3 direct, 4 indirect
  std::uint32_t protocol = 0;  // 2 local, 3 network management
  std::uint32_t age = 0;
  std::uint32_t nextHopAs = 0;
  std::uint32_t metric1 = 0;
  std::uint32_t metric2 = 0;
  std::uint32_t metric3 = 0;
  std::uint32_t metric4 = 0;
  std::uint32_t metric5 = 0;

  bool operator==(const Ipv4ForwardRow&) const = default;
};

struct Ipv4ForwardTable {
  // The error of the size query (GetIpForwardTable with no buffer): 122 when
  // the table has rows; anything else means the rows were not read.
  std::uint32_t sizeQueryError = 0;
  // Sorted as the system sorts on request (by destination, so a default
  // route comes first when there is one).
  std::vector<Ipv4ForwardRow> rows;
};

// One row of the IPv4 address table (MIB_IPADDRROW).
struct Ipv4AddressRow {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
  std::uint32_t interfaceIndex = 0;

  bool operator==(const Ipv4AddressRow&) const = default;
};

// One row of the ARP table (MIB_IPNETROW).
struct Ipv4NeighbourRow {
  std::uint32_t address = 0;
  std::uint32_t interfaceIndex = 0;

  bool operator==(const Ipv4NeighbourRow&) const = default;
};

struct Ipv4Prefix {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;

  bool operator==(const Ipv4Prefix&) const = default;
};

// One IPv4 adapter of the adapter report (GetAdaptersAddresses).
struct AdapterReport {
  Text name;  // the adapter's key name under Tcpip\Parameters\Interfaces, "{GUID}"
  std::uint32_t interfaceIndex = 0;
  std::uint32_t firstGateway = 0;  // 0 when the adapter has none
  std::vector<Ipv4Prefix> addresses;

  bool operator==(const AdapterReport&) const = default;
};

class RoutePort {
 public:
  virtual ~RoutePort() = default;
  virtual Ipv4ForwardTable ReadForwardTable() = 0;
  virtual std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) = 0;
  // Deletes the route with the row's destination, mask, next hop and
  // interface index.
  virtual std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) = 0;
  // A whole list at once, in order, one result per row. Installing or
  // removing a list goes through these, so that a layer below (the change
  // journal) handles the list as one change rather than row by row.
  virtual std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) {
    std::vector<std::uint32_t> results;
    results.reserve(rows.size());
    for (const Ipv4ForwardRow& row : rows) results.push_back(CreateForwardEntry(row));
    return results;
  }
  virtual std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) {
    std::vector<std::uint32_t> results;
    results.reserve(rows.size());
    for (const Ipv4ForwardRow& row : rows) results.push_back(DeleteForwardEntry(row));
    return results;
  }
  virtual std::vector<Ipv4AddressRow> ReadAddressTable() = 0;
  virtual std::vector<Ipv4NeighbourRow> ReadNeighbourTable() = 0;
  virtual std::vector<AdapterReport> ReadAdapters() = 0;
};

}  // namespace dezor
