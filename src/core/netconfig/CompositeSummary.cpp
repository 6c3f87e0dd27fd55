/*
 * Builds one log line by plain concatenation from counts and sizes handed in, changing nothing and
 * asking the system nothing.
 */
#include "core/netconfig/CompositeSummary.h"

#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

Text CompositeSummary(std::string_view composite, TextView gateway, std::uint32_t interfaceIndex,
                      const RouteWriteCounts& writes, const JournalEntries& kept) {
  Text line = Utf8ToText(composite) + u": ";
  line += gateway.empty() ? Text(u"no local gateway") : u"gateway " + Text(gateway) + u" on interface " +
                                                            DecimalText(interfaceIndex);
  // One pass gathers both the total and the breakdown, because the total is printed ahead of it:
  // counts of 2 for error 87 and 1 for error 5010 give "refused 3 (error 87 x2, error 5010 x1)".
  std::size_t refused = 0;
  Text numbers;
  for (const auto& [error, count] : writes.refused) {
    refused += count;
    if (!numbers.empty()) numbers += u", ";
    numbers += u"error " + DecimalText(error) + u" x" + DecimalText(count);
  }
  line += u"; routes added " + DecimalText(writes.added) + u", removed " + DecimalText(writes.removed) + u", refused " +
          DecimalText(refused);
  if (refused > 0) line += u" (" + numbers + u")";
  line += u"; the client now keeps " + DecimalText(kept.addedRoutes.size()) + u" routes of its own and " +
          DecimalText(kept.deletedRoutes.size()) + u" of the machine's removed";
  return line;
}

}  // namespace dezor
