#include "core/netconfig/JournaledRoutes.h"

namespace dezor {

std::uint32_t JournaledRoutes::CreateForwardEntry(const Ipv4ForwardRow& row) {
  return CreateForwardEntries(std::span(&row, 1)).front();
}

std::uint32_t JournaledRoutes::DeleteForwardEntry(const Ipv4ForwardRow& row) {
  return DeleteForwardEntries(std::span(&row, 1)).front();
}

std::vector<std::uint32_t> JournaledRoutes::CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  JournalEntries& entries = journal_.Entries();
  // A row that puts back a route the client deleted needs no record before:
  // until it is back, the journal still says to put it back. The route comes
  // back as the machine had it (metric, type, protocol and all), not as the
  // row made up for it: a default route restored with another metric would
  // change which adapter the machine prefers.
  std::vector<Ipv4ForwardRow> toCreate(rows.begin(), rows.end());
  std::vector<bool> recorded(rows.size(), false);
  bool changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (const Ipv4ForwardRow* deleted = entries.FindDeleted(id)) {
      toCreate[i] = *deleted;
      continue;
    }
    recorded[i] = entries.addedRoutes.insert(id).second;
    changed |= recorded[i];
  }
  if (changed) journal_.Save();

  std::vector<std::uint32_t> results = routes_.CreateForwardEntries(toCreate);

  changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (results[i] == 0) {
      changed |= entries.EraseDeleted(id);
    } else if (recorded[i]) {
      // Refused: the route is not the client's (it may be the machine's own).
      entries.addedRoutes.erase(id);
      changed = true;
    }
  }
  if (changed) journal_.Save();
  return results;
}

std::vector<std::uint32_t> JournaledRoutes::DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  JournalEntries& entries = journal_.Entries();
  std::vector<bool> recorded(rows.size(), false);
  bool changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (entries.addedRoutes.contains(id) || entries.FindDeleted(id)) continue;
    entries.deletedRoutes.push_back(rows[i]);
    recorded[i] = changed = true;
  }
  if (changed) journal_.Save();

  std::vector<std::uint32_t> results = routes_.DeleteForwardEntries(rows);

  changed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RouteIdentity id = IdentityOf(rows[i]);
    if (results[i] == 0) {
      changed |= entries.addedRoutes.erase(id) > 0;
    } else if (recorded[i]) {
      changed |= entries.EraseDeleted(id);
    }
  }
  if (changed) journal_.Save();
  return results;
}

}  // namespace dezor
