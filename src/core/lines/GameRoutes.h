#pragma once
// The game route lists: one section per route type in server order (the first is the
// all-games entry), each entry one address range "network|mask[|...]". The route
// side fills its list from them (netconfig/GameRouteList.h).
#include <vector>

#include "core/base/Text.h"
#include "core/lines/IniDocument.h"

namespace dezor {

// Route type names in server order; empty for an absent catalogue.
std::vector<Text> RouteTypeNames(const IniDocument* routeCatalogue);

// Index of the route type equal to `name` (letter case ignored) in `items`, or -1.
int FindRouteType(const std::vector<Text>& items, TextView name);

}  // namespace dezor
