#include "core/netconfig/UndoJournaledChanges.h"

#include <algorithm>
#include <string>

#include "core/netconfig/Ipv4Text.h"

namespace dezor {
namespace {

constexpr std::uint32_t kErrorObjectAlreadyExists = 5010;

Text Number(std::uint64_t value) { return Utf8ToText(std::to_string(value)); }

Text RouteText(const Ipv4ForwardRow& row) {
  return FormatIpv4(row.destination) + u" mask " + FormatIpv4(row.mask) + u" via " + FormatIpv4(row.nextHop) +
         u" on interface " + Number(row.interfaceIndex);
}

void PutBackDeletedRoutes(std::vector<Ipv4ForwardRow> rows, RoutePort& routes, LogPort& log) {
  std::stable_partition(rows.begin(), rows.end(),
                        [](const Ipv4ForwardRow& row) { return row.destination == 0 && row.mask == 0; });
  for (const Ipv4ForwardRow& row : rows) {
    const std::uint32_t result = routes.CreateForwardEntry(row);
    if (result == 0 || result == kErrorObjectAlreadyExists) {
      log.Write(LogLevel::Info, "journal", u"put back the route " + RouteText(row));
    } else {
      log.Write(LogLevel::Warning, "journal",
                u"could not put back the route " + RouteText(row) + u": error " + Number(result));
    }
  }
}

void RemoveAddedRoutes(const JournalEntries& entries, RoutePort& routes, LogPort& log) {
  if (entries.addedRoutes.empty()) return;
  const Ipv4ForwardTable table = routes.ReadForwardTable();
  std::vector<Ipv4ForwardRow> ours;
  for (const Ipv4ForwardRow& row : table.rows) {
    if (entries.addedRoutes.contains(IdentityOf(row))) ours.push_back(row);
  }
  const std::vector<std::uint32_t> results = routes.DeleteForwardEntries(ours);
  const auto removed = static_cast<std::size_t>(std::count(results.begin(), results.end(), 0u));
  log.Write(removed == ours.size() ? LogLevel::Info : LogLevel::Warning, "journal",
            u"removed " + Number(removed) + u" of the " + Number(entries.addedRoutes.size()) +
                u" routes the client had added (" + Number(ours.size()) + u" were still there)");
}

void RestoreNameServers(const JournalEntries& entries, NameServerStore& servers, LogPort& log) {
  for (const NameServerOriginal& original : entries.nameServers) {
    const Text shown = original.nameServer.empty() ? Text(u"(empty)") : original.nameServer;
    if (servers.WriteNameServer(original.adapterKey, original.nameServer)) {
      log.Write(LogLevel::Info, "journal", u"put back the DNS servers " + shown + u" of adapter " + original.adapterKey);
    } else {
      log.Write(LogLevel::Warning, "journal",
                u"could not put back the DNS servers " + shown + u" of adapter " + original.adapterKey);
    }
  }
}

}  // namespace

bool UndoJournaledChanges(NetworkJournal& journal, RoutePort& routes, NameServerStore& servers, LogPort& log) {
  if (journal.Entries().Empty()) return false;
  const JournalEntries entries = journal.Entries();
  PutBackDeletedRoutes(entries.deletedRoutes, routes, log);
  RemoveAddedRoutes(entries, routes, log);
  RestoreNameServers(entries, servers, log);
  journal.Replace({});
  journal.Save();
  return true;
}

}  // namespace dezor
