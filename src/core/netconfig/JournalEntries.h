#pragma once
// What the client has changed on the machine's network and not yet undone,
// kept as the difference from the machine as the client found it: the routes
// it added, the machine's routes it deleted (whole rows, to be put back as
// they were), the adapters whose "NameServer" it rewrote (with the value it
// found there) and the phonebook entries it wrote (with whether it dialed
// them). Adding a route the client had deleted, deleting one it had added,
// writing an adapter's own value back or removing an entry takes the record
// out again.
//
// An undo the system refused is counted on the record it failed for, so the
// next start tries it again and, after a few refusals, gives up.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/Text.h"
#include "core/ports/RoutePort.h"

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
  std::uint32_t undoFailures = 0;

  bool operator==(const NameServerOriginal&) const = default;
};

// A phonebook entry the client wrote (with its saved dial credentials).
struct RasEntryRecord {
  Text name;
  bool dialed = false;  // a dial of it was started
  std::uint32_t undoFailures = 0;

  bool operator==(const RasEntryRecord&) const = default;
};

struct JournalEntries {
  std::unordered_set<RouteIdentity, RouteIdentityHash> addedRoutes;
  std::vector<Ipv4ForwardRow> deletedRoutes;
  std::vector<NameServerOriginal> nameServers;
  std::vector<RasEntryRecord> rasEntries;
  // Refused undos of the routes above (added or deleted: a route is never
  // both), by route.
  std::unordered_map<RouteIdentity, std::uint32_t, RouteIdentityHash> routeUndoFailures;

  bool Empty() const {
    return addedRoutes.empty() && deletedRoutes.empty() && nameServers.empty() && rasEntries.empty();
  }
  bool operator==(const JournalEntries&) const = default;

  // The deleted row with this identity, or nullptr.
  const Ipv4ForwardRow* FindDeleted(const RouteIdentity& id) const;
  const NameServerOriginal* FindNameServer(TextView adapterKey) const;
  const RasEntryRecord* FindRasEntry(TextView name) const;
  std::uint32_t RouteUndoFailures(const RouteIdentity& id) const;
};

// One change to the entries, as the journal records it between two full
// records.
enum class JournalChangeKind : std::uint8_t {
  RouteAdded = 1,        // route: the identity
  AddedRouteGone,        // route: the identity
  RouteDeleted,          // route: the whole row
  DeletedRouteBack,      // route: the identity
  NameServerRewritten,   // name: the adapter key; text: the value found
  NameServerBack,        // name: the adapter key
  RasEntryWritten,       // name: the entry
  RasEntryDialed,        // name: the entry
  RasEntryGone,          // name: the entry
};

struct JournalChange {
  JournalChangeKind kind = JournalChangeKind::RouteAdded;
  Ipv4ForwardRow route;
  Text name;
  Text text;

  bool operator==(const JournalChange&) const = default;
};

// Applies the change; false when it changed nothing (the route was on
// record already, the entry was not, ...).
bool ApplyChange(JournalEntries& entries, const JournalChange& change);

}  // namespace dezor
