#pragma once
// What the client has changed on the machine's network and not yet undone,
// kept as the difference from the machine as the client found it: the routes
// it added, the machine's routes it deleted (whole rows, to be put back as
// they were) and the adapters whose "NameServer" it rewrote (with the value
// it found there). Adding a route the client had deleted, deleting one it had
// added, or writing an adapter's own value back takes the entry out again.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "core/text/Text.h"
#include "platform/ports/RoutePort.h"

namespace dezor {

// What names a route for Windows: two rows with the same destination, mask,
// next hop and interface are the same route.
struct RouteIdentity {
  std::uint32_t destination = 0;
  std::uint32_t mask = 0;
  std::uint32_t nextHop = 0;
  std::uint32_t interfaceIndex = 0;

  bool operator==(const RouteIdentity&) const = default;
};

RouteIdentity IdentityOf(const Ipv4ForwardRow& row);

struct RouteIdentityHash {
  std::size_t operator()(const RouteIdentity& id) const noexcept;
};

struct NameServerOriginal {
  Text adapterKey;
  Text nameServer;  // the value the client found before its first write

  bool operator==(const NameServerOriginal&) const = default;
};

struct JournalEntries {
  std::unordered_set<RouteIdentity, RouteIdentityHash> addedRoutes;
  std::vector<Ipv4ForwardRow> deletedRoutes;
  std::vector<NameServerOriginal> nameServers;

  bool Empty() const { return addedRoutes.empty() && deletedRoutes.empty() && nameServers.empty(); }
  bool operator==(const JournalEntries&) const = default;

  // The deleted row with this identity, or nullptr.
  const Ipv4ForwardRow* FindDeleted(const RouteIdentity& id) const;
  bool EraseDeleted(const RouteIdentity& id);
  const NameServerOriginal* FindNameServer(TextView adapterKey) const;
  bool EraseNameServer(TextView adapterKey);
};

}  // namespace dezor
