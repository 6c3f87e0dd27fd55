/*
 * Lists the route catalogue's section names and finds a name's position in such a list by linear
 * search, the first match winning.
 */
#include "core/lines/GameRoutes.h"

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

}  // namespace dezor
