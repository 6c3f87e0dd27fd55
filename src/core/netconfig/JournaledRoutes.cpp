#include "core/netconfig/JournaledRoutes.h"

#include <optional>
#include <unordered_map>

#include "core/netconfig/RouteTableRead.h"

namespace dezor {
namespace {

constexpr std::uint32_t kErrorObjectAlreadyExists = 5010;

using TableRows = std::unordered_map<RouteIdentity, Ipv4ForwardRow, RouteIdentityHash>;

// The rows of the table by identity; std::nullopt when it cannot be read,
// and every write is then recorded as if it were to change the table.
std::optional<TableRows> ReadTableRows(RoutePort& routes) {
  const auto rows = ReadRoutingTable(routes);
  if (!rows) return std::nullopt;
  TableRows byIdentity;
  byIdentity.reserve(rows->size());
  for (const Ipv4ForwardRow& row : *rows) byIdentity.emplace(IdentityOf(row), row);
  return byIdentity;
}

}  // namespace

std::vector<std::uint32_t> JournaledRoutes::CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  const JournalEntries& entries = journal_.Entries();
  const std::optional<TableRows> table = ReadTableRows(routes_);
  // A row that puts back a route the client deleted needs no record before:
  // until it is back, the journal still says to put it back. The route comes
  // back as the machine had it (metric, type, protocol and all), not as the
  // row made up for it: a default route restored with another metric would
  // change which adapter the machine prefers.
  std::vector<Ipv4ForwardRow> toCreate(rows.begin(), rows.end());
  std::vector<bool> recorded(rows.size(), false);
  std::vector<bool> putBack(rows.size(), false);
  bool changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (const Ipv4ForwardRow* deleted = entries.FindDeleted(id)) {
      toCreate[i] = *deleted;
      putBack[i] = true;
      continue;
    }
    if (table && table->contains(id)) continue;
    recorded[i] = journal_.RecordAddedRoute(id);
    changed |= recorded[i];
  }
  if (changed) journal_.Save();

  std::vector<std::uint32_t> results = routes_.CreateForwardEntries(toCreate);

  changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (putBack[i] && (results[i] == 0 || results[i] == kErrorObjectAlreadyExists)) {
      changed |= journal_.ForgetDeletedRoute(id);
    } else if (recorded[i] && results[i] != 0) {
      // Refused: the route is not there, there is nothing to remove later.
      changed |= journal_.ForgetAddedRoute(id);
    }
  }
  if (changed) journal_.Save();
  return results;
}

std::vector<std::uint32_t> JournaledRoutes::DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  const JournalEntries& entries = journal_.Entries();
  const std::optional<TableRows> table = ReadTableRows(routes_);
  std::vector<bool> recorded(rows.size(), false);
  bool changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (entries.addedRoutes.contains(id) || entries.FindDeleted(id)) continue;
    if (!table) {
      recorded[i] = journal_.RecordDeletedRoute(rows[i]);
    } else if (const auto found = table->find(id); found != table->end()) {
      // The row as the table has it, whatever the caller filled in.
      recorded[i] = journal_.RecordDeletedRoute(found->second);
    }
    changed |= recorded[i];
  }
  if (changed) journal_.Save();

  std::vector<std::uint32_t> results = routes_.DeleteForwardEntries(rows);

  changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (results[i] == 0) {
      changed |= journal_.ForgetAddedRoute(id);
    } else if (recorded[i]) {
      changed |= journal_.ForgetDeletedRoute(id);
    }
  }
  if (changed) journal_.Save();
  return results;
}

void JournaledRoutes::ForgetRoutesGone() {
  if (journal_.Entries().addedRoutes.empty()) return;
  const std::optional<TableRows> table = ReadTableRows(routes_);
  if (!table) return;
  std::vector<RouteIdentity> gone;
  for (const RouteIdentity& id : journal_.Entries().addedRoutes) {
    if (!table->contains(id)) gone.push_back(id);
  }
  bool changed = false;
  for (const RouteIdentity& id : gone) changed |= journal_.ForgetAddedRoute(id);
  if (changed) journal_.Save();
}

}  // namespace dezor
