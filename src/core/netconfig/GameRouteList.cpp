/*
 * Turns one catalogue section into route slots by splitting each entry's value at "|" and keeping
 * its first two fields.
 */
#include "core/netconfig/GameRouteList.h"

#include <algorithm>
#include <array>

#include "core/base/TextSplit.h"

namespace dezor {

std::size_t BuildGameRoutes(const IniDocument* routeCatalogue, TextView routeTypeName,
                            TextView gateway, Tmyrouters& routerlist) {
  if (routeTypeName.empty()) return 0;
  // Clearing comes before the lookups, so a failed lookup cannot leave the previous type's routes
  // behind.
  routerlist.assign(kRouteListSlots, Tmyrouter{});
  if (routeCatalogue == nullptr) return 0;
  const IniDocument::Section* section = routeCatalogue->FindSection(routeTypeName);
  if (section == nullptr) return 0;
  const std::size_t count = std::min(section->entries.size(), kRouteListSlots);
  std::size_t filled = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::array<Text, 10> fields = SplitTo10(section->entries[i].value, u"|");
    // Skipping keeps the slot numbers: with entries 0 and 2 usable, slots 0 and 2 are filled and 2
    // is returned, which is not an end index.
    if (fields[0].empty() || fields[1].empty()) continue;
    routerlist[i] = Tmyrouter{fields[0], fields[1], Text(gateway)};
    ++filled;
  }
  return filled;
}

}  // namespace dezor
