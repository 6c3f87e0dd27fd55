#include "core/netconfig/CompositeSummary.h"

#include <string>

namespace dezor {
namespace {

Text Number(std::uint64_t value) { return Utf8ToText(std::to_string(value)); }

}  // namespace

Text CompositeSummary(std::string_view composite, TextView gateway, std::uint32_t interfaceIndex,
                      const RouteWriteCounts& writes, const JournalEntries& kept) {
  Text line = Utf8ToText(composite) + u": ";
  line += gateway.empty() ? Text(u"no local gateway") : u"gateway " + Text(gateway) + u" on interface " +
                                                            Number(interfaceIndex);
  std::size_t refused = 0;
  Text numbers;
  for (const auto& [error, count] : writes.refused) {
    refused += count;
    if (!numbers.empty()) numbers += u", ";
    numbers += u"error " + Number(error) + u" x" + Number(count);
  }
  line += u"; routes added " + Number(writes.added) + u", removed " + Number(writes.removed) + u", refused " +
          Number(refused);
  if (refused > 0) line += u" (" + numbers + u")";
  line += u"; the client now keeps " + Number(kept.addedRoutes.size()) + u" routes of its own and " +
          Number(kept.deletedRoutes.size()) + u" of the machine's removed";
  return line;
}

}  // namespace dezor
