#pragma once
// The game route list of the chosen route type, from the game route lists.
#include <cstddef>

#include "core/base/Text.h"
#include "core/lines/IniDocument.h"
#include "core/netconfig/RouteRecord.h"

namespace dezor {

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
