/*
 * Holds the rules for looking up and changing the journal's entries in memory. Each change is
 * applied by one function, which answers whether the entries differ afterwards, and the lookups it
 * relies on keep a route, adapter or phonebook entry from being recorded twice in the same list.
 * Routes are matched by identity alone, names by exact text.
 */
#include "core/netconfig/JournalEntries.h"

#include <algorithm>

namespace dezor {

// Leaves out the metric and the row's other fields, so two rows that differ only there count as
// the same route.
RouteIdentity IdentityOf(const Ipv4ForwardRow& row) {
  return {row.destination, row.mask, row.nextHop, row.interfaceIndex};
}

std::size_t RouteIdentityHash::operator()(const RouteIdentity& id) const noexcept {
  // Multiplying between fields makes their order matter, so swapped values generally hash
  // differently; unsigned overflow simply wraps. The last step folds high bits into the low ones.
  // With only interface 5 set, h is 5, the shift gives 0 and the result is 5.
  std::uint64_t h = id.destination;
  h = h * 0x9E3779B97F4A7C15ull + id.mask;
  h = h * 0x9E3779B97F4A7C15ull + id.nextHop;
  h = h * 0x9E3779B97F4A7C15ull + id.interfaceIndex;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The pointer leads into the vector, so adding or erasing a deleted route can leave it dangling.
// The two lookups below have the same limit.
const Ipv4ForwardRow* JournalEntries::FindDeleted(const RouteIdentity& id) const {
  const auto found = std::find_if(deletedRoutes.begin(), deletedRoutes.end(),
                                  [&](const Ipv4ForwardRow& row) { return IdentityOf(row) == id; });
  return found == deletedRoutes.end() ? nullptr : &*found;
}

const NameServerOriginal* JournalEntries::FindNameServer(TextView adapterKey) const {
  const auto found = std::find_if(nameServers.begin(), nameServers.end(),
                                  [&](const NameServerOriginal& n) { return n.adapterKey == adapterKey; });
  return found == nameServers.end() ? nullptr : &*found;
}

const RasEntryRecord* JournalEntries::FindRasEntry(TextView name) const {
  const auto found = std::find_if(rasEntries.begin(), rasEntries.end(),
                                  [&](const RasEntryRecord& r) { return r.name == name; });
  return found == rasEntries.end() ? nullptr : &*found;
}

std::uint32_t JournalEntries::RouteUndoFailures(const RouteIdentity& id) const {
  const auto found = routeUndoFailures.find(id);
  return found == routeUndoFailures.end() ? 0 : found->second;
}

bool ApplyChange(JournalEntries& entries, const JournalChange& change) {
  const RouteIdentity id = IdentityOf(change.route);
  switch (change.kind) {
    case JournalChangeKind::RouteAdded:
      return entries.addedRoutes.insert(id).second;
    case JournalChangeKind::AddedRouteGone:
      // The failure count goes with the route, so the same route recorded again later starts from
      // zero.
      entries.routeUndoFailures.erase(id);
      return entries.addedRoutes.erase(id) > 0;
    case JournalChangeKind::RouteDeleted:
      if (entries.FindDeleted(id)) return false;
      entries.deletedRoutes.push_back(change.route);
      return true;
    case JournalChangeKind::DeletedRouteBack:
      entries.routeUndoFailures.erase(id);
      return std::erase_if(entries.deletedRoutes,
                           [&](const Ipv4ForwardRow& row) { return IdentityOf(row) == id; }) > 0;
    case JournalChangeKind::NameServerRewritten:
      // The first value found wins. If an adapter had A and the client writes B and then C, a
      // second record would hold B, and undoing would no longer bring back A.
      if (entries.FindNameServer(change.name)) return false;
      entries.nameServers.push_back({change.name, change.text});
      return true;
    case JournalChangeKind::NameServerBack:
      return std::erase_if(entries.nameServers,
                           [&](const NameServerOriginal& n) { return n.adapterKey == change.name; }) > 0;
    case JournalChangeKind::RasEntryWritten:
      if (entries.FindRasEntry(change.name)) return false;
      entries.rasEntries.push_back({change.name});
      return true;
    case JournalChangeKind::RasEntryDialed: {
      const auto found = std::find_if(entries.rasEntries.begin(), entries.rasEntries.end(),
                                      [&](const RasEntryRecord& r) { return r.name == change.name; });
      // A dial with no record before it still creates one, already marked as dialed, so the entry
      // is not lost to a later undo.
      if (found == entries.rasEntries.end()) {
        entries.rasEntries.push_back({change.name, true});
        return true;
      }
      if (found->dialed) return false;
      found->dialed = true;
      return true;
    }
    case JournalChangeKind::RasEntryGone:
      return std::erase_if(entries.rasEntries, [&](const RasEntryRecord& r) { return r.name == change.name; }) > 0;
  }
  return false;
}

}  // namespace dezor
