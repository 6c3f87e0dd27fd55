#pragma once
// The game route lists: one section per route type in server order (the first is the
// all-games entry), each entry one address range "network|mask[|...]".
#include <cstddef>
#include <vector>

#include "core/base/Text.h"
#include "core/lines/IniDocument.h"
#include "core/netconfig/RouteRecord.h"

namespace dezor {

// Route type names in server order; empty for an absent catalogue.
std::vector<Text> RouteTypeNames(const IniDocument* routeCatalogue);

// Index of the route type equal to `name` (letter case ignored) in `items`, or -1.
int FindRouteType(const std::vector<Text>& items, TextView name);

// Fills `routerlist` with the ranges of route type `routeTypeName` through `gateway`
// (the tunnel's client-side address). An empty name leaves the list untouched.
// Otherwise the list is made exactly kRouteListSlots long and every slot freed; the
// i-th entry of the section then fills slot i-1 when its network and mask are both
// present, and leaves it free otherwise. Entries beyond the last slot are ignored, and
// an unknown route type (or an absent catalogue) leaves every slot free. Returns the
// number of slots filled.
std::size_t BuildGameRoutes(const IniDocument* routeCatalogue, TextView routeTypeName,
                            TextView gateway, Tmyrouters& routerlist);

}  // namespace dezor
