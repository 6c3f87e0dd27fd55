/*
 * Works through a copy of the journal's entries, one kind at a time, and gathers in Refusals
 * whatever could not be undone, with its count raised by one. GiveUpAfterTooManyRefusals then
 * drops the items that have reached the limit, and what is left replaces the journal's content in
 * a single step at the end. Until that step the journal keeps its entries as they were. The boot
 * check decides only about the routes; the name servers are written in either case.
 */
#include "core/netconfig/UndoJournaledChanges.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/base/Ipv4Text.h"
#include "core/base/TextNumber.h"
#include "core/netconfig/SameBoot.h"
#include "core/netconfig/UndoRasEntries.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "journal";
constexpr std::uint32_t kErrorObjectAlreadyExists = 5010;
constexpr std::uint32_t kErrorNotFound = 1168;

Text RouteText(const Ipv4ForwardRow& row) {
  return FormatIpv4(row.destination) + u" mask " + FormatIpv4(row.mask) + u" via " + FormatIpv4(row.nextHop) +
         u" on interface " + DecimalText(row.interfaceIndex);
}

// For log lines only: RestoreNameServers writes the recorded value itself, even when it is empty.
Text ShownServers(const Text& servers) { return servers.empty() ? Text(u"(empty)") : servers; }

// "error 5 x2, error 87 x1"
Text ErrorCounts(const std::map<std::uint32_t, std::size_t>& errors) {
  Text text;
  for (const auto& [error, count] : errors) {
    if (!text.empty()) text += u", ";
    text += u"error " + DecimalText(error) + u" x" + DecimalText(count);
  }
  return text;
}

// What the undo leaves: the refused undos, each with its count raised.
struct Refusals {
  // The counts of earlier runs. It refers to the copy held by UndoJournaledChanges, which has to
  // outlive this object.
  const JournalEntries& before;
  JournalEntries left;

  // The old count comes from before and the new one goes into left, so a route refused in both
  // route lists still gains one, not two. The map in left starts empty, which forgets the counts
  // of routes that were undone this time.
  void Route(const RouteIdentity& id) { left.routeUndoFailures[id] = before.RouteUndoFailures(id) + 1; }
};

void PutBackDeletedRoutes(std::vector<Ipv4ForwardRow> rows, RoutePort& routes, LogPort& log, Refusals& refusals) {
  // The rows were passed by value, so this reordering does not reach the journal's entries. Within
  // the default routes, and within the others, the recorded order stays.
  std::stable_partition(rows.begin(), rows.end(),
                        [](const Ipv4ForwardRow& row) { return row.destination == 0 && row.mask == 0; });
  for (const Ipv4ForwardRow& row : rows) {
    const std::uint32_t result = routes.CreateForwardEntry(row);
    if (result == 0 || result == kErrorObjectAlreadyExists) {
      log.Write(LogLevel::Info, kLogArea, u"put back the route " + RouteText(row));
      continue;
    }
    log.Write(LogLevel::Warning, kLogArea,
              u"could not put back the route " + RouteText(row) + u": error " + DecimalText(result));
    refusals.left.deletedRoutes.push_back(row);
    refusals.Route(IdentityOf(row));
  }
}

// The journal knows the added routes by identity only, while a deletion takes whole rows, so the
// current table is read and its matching rows are collected. A recorded route the table no longer
// lists is not carried over to the leftovers.
void RemoveAddedRoutes(const JournalEntries& entries, RoutePort& routes, LogPort& log, Refusals& refusals) {
  if (entries.addedRoutes.empty()) return;
  const Ipv4ForwardTable table = routes.ReadForwardTable();
  std::vector<Ipv4ForwardRow> ours;
  for (const Ipv4ForwardRow& row : table.rows) {
    if (entries.addedRoutes.contains(IdentityOf(row))) ours.push_back(row);
  }
  const std::vector<std::uint32_t> results = routes.DeleteForwardEntries(ours);
  std::size_t removed = 0;
  std::map<std::uint32_t, std::size_t> errors;
  // results[i] belongs to ours[i]. A route not found counts as done but not as removed: three
  // recorded routes, all in the table, with results 0, 1168 and 5 are logged as 1 removed of 3,
  // "refused: error 5 x1", and only the third stays in the journal.
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (results[i] == 0 || results[i] == kErrorNotFound) {
      removed += results[i] == 0 ? 1 : 0;
      continue;
    }
    ++errors[results[i]];
    const RouteIdentity id = IdentityOf(ours[i]);
    refusals.left.addedRoutes.insert(id);
    refusals.Route(id);
  }
  Text line = u"removed " + DecimalText(removed) + u" of the " + DecimalText(entries.addedRoutes.size()) +
              u" routes the client had added (" + DecimalText(ours.size()) + u" were still there)";
  if (!errors.empty()) line += u"; refused: " + ErrorCounts(errors);
  log.Write(errors.empty() ? LogLevel::Info : LogLevel::Warning, kLogArea, line);
}

// Only writes the log line. The routes leave the journal because nothing here adds them to the
// leftovers.
void DropRoutesOfAnEarlierBoot(const JournalEntries& entries, LogPort& log) {
  if (entries.addedRoutes.empty() && entries.deletedRoutes.empty()) return;
  log.Write(LogLevel::Info, kLogArea,
            u"the machine has restarted since " + DecimalText(entries.addedRoutes.size()) + u" routes were added and " +
                DecimalText(entries.deletedRoutes.size()) +
                u" of its own deleted: Windows has dropped the added ones and restored its own; nothing to undo");
}

void RestoreNameServers(const JournalEntries& entries, NameServerStore& servers, LogPort& log, Refusals& refusals) {
  for (const NameServerOriginal& original : entries.nameServers) {
    const Text shown = ShownServers(original.nameServer);
    if (servers.WriteNameServer(original.adapterKey, original.nameServer)) {
      log.Write(LogLevel::Info, kLogArea, u"put back the DNS servers " + shown + u" of adapter " + original.adapterKey);
      continue;
    }
    log.Write(LogLevel::Warning, kLogArea,
              u"could not put back the DNS servers " + shown + u" of adapter " + original.adapterKey);
    NameServerOriginal left = original;
    // The count lives in the record itself, unlike the counts of routes, which are kept in a map
    // by identity.
    ++left.undoFailures;
    refusals.left.nameServers.push_back(std::move(left));
  }
}

// The undos refused kUndoAttempts times are given up, each with a line.
void GiveUpAfterTooManyRefusals(JournalEntries& left, LogPort& log) {
  // The counts already include this run: with a limit of 3, an item refused twice before and once
  // now stands at 3 and is dropped, while one standing at 2 is kept.
  const auto exhausted = [](std::uint32_t failures) { return failures >= kUndoAttempts; };
  const Text times = u" after " + DecimalText(kUndoAttempts) + u" refusals";
  std::erase_if(left.deletedRoutes, [&](const Ipv4ForwardRow& row) {
    if (!exhausted(left.RouteUndoFailures(IdentityOf(row)))) return false;
    log.Write(LogLevel::Warning, kLogArea, u"gave up putting back the route " + RouteText(row) + times);
    return true;
  });
  std::size_t routesGivenUp = 0;
  std::erase_if(left.addedRoutes, [&](const RouteIdentity& id) {
    const bool done = exhausted(left.RouteUndoFailures(id));
    routesGivenUp += done ? 1 : 0;
    return done;
  });
  if (routesGivenUp > 0) {
    log.Write(LogLevel::Warning, kLogArea,
              u"gave up removing " + DecimalText(routesGivenUp) + u" routes the client had added" + times);
  }
  // Trimmed after both route lists, because their checks above look the counts up in this map.
  std::erase_if(left.routeUndoFailures, [&](const auto& item) { return exhausted(item.second); });
  std::erase_if(left.nameServers, [&](const NameServerOriginal& original) {
    if (!exhausted(original.undoFailures)) return false;
    log.Write(LogLevel::Warning, kLogArea,
              u"gave up putting back the DNS servers " + ShownServers(original.nameServer) + u" of adapter " +
                  original.adapterKey + times);
    return true;
  });
  std::erase_if(left.rasEntries, [&](const RasEntryRecord& record) {
    if (!exhausted(record.undoFailures)) return false;
    log.Write(LogLevel::Warning, kLogArea, u"gave up on the phonebook entry " + record.name + times);
    return true;
  });
}

}  // namespace

// True says only that there was something to undo; it is returned even when the system refused all
// of it.
bool UndoJournaledChanges(NetworkJournal& journal, const UndoPorts& ports) {
  if (journal.Entries().Empty()) return false;
  const JournalEntries entries = journal.Entries();
  Refusals refusals{entries, {}};
  if (ports.ras && ports.loop) {
    refusals.left.rasEntries = UndoRasEntries(entries.rasEntries, *ports.ras, *ports.loop, ports.log);
    // UndoRasEntries returns the records as it got them, so their counts are raised here.
    for (RasEntryRecord& record : refusals.left.rasEntries) ++record.undoFailures;
  } else {
    // Nothing was tried, so the counts stay as they are and this run does not use up an attempt.
    refusals.left.rasEntries = entries.rasEntries;
  }
  if (SameBoot(journal.RecordBootTime(), ports.bootTime)) {
    PutBackDeletedRoutes(entries.deletedRoutes, ports.routes, ports.log, refusals);
    RemoveAddedRoutes(entries, ports.routes, ports.log, refusals);
  } else {
    DropRoutesOfAnEarlierBoot(entries, ports.log);
  }
  RestoreNameServers(entries, ports.servers, ports.log, refusals);
  GiveUpAfterTooManyRefusals(refusals.left, ports.log);
  journal.Replace(std::move(refusals.left));
  journal.Save();
  return true;
}

}  // namespace dezor
