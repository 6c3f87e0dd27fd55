#include "core/lines/GameRoutes.h"

#include <algorithm>
#include <array>

#include "core/base/TextSplit.h"
#include "core/lines/CaseFold.h"

namespace dezor {

std::vector<Text> RouteTypeNames(const IniDocument* routeCatalogue) {
  return routeCatalogue != nullptr ? routeCatalogue->SectionNames() : std::vector<Text>();
}

int FindRouteType(const std::vector<Text>& items, TextView name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (EqualsIgnoringCase(items[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::size_t BuildGameRoutes(const IniDocument* routeCatalogue, TextView routeTypeName,
                            TextView gateway, Tmyrouters& routerlist) {
  if (routeTypeName.empty()) return 0;
  routerlist.assign(kRouteListSlots, Tmyrouter{});
  if (routeCatalogue == nullptr) return 0;
  const IniDocument::Section* section = routeCatalogue->FindSection(routeTypeName);
  if (section == nullptr) return 0;
  const std::size_t count = std::min(section->entries.size(), kRouteListSlots);
  std::size_t filled = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::array<Text, 10> fields = SplitTo10(section->entries[i].value, u"|");
    if (fields[0].empty() || fields[1].empty()) continue;
    routerlist[i] = Tmyrouter{fields[0], fields[1], Text(gateway)};
    ++filled;
  }
  return filled;
}

}  // namespace dezor
