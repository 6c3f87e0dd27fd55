#pragma once
// Deleting by a route list: the routing table is read once and each row is
// deleted once for every slot in use that matches it (a second deletion of
// the same row simply fails); the deletions go to the port as one list. The
// slots in use are indexed first, so the walk costs rows + slots, not
// rows × slots.
#include <cstddef>
#include <cstdint>

#include "core/netconfig/RouteRecord.h"
#include "core/ports/RoutePort.h"

namespace dezor {

// Every route whose destination is a slot's destination goes, whatever its
// mask, next hop or interface: deleting by "0.0.0.0" removes every default
// route. Returns how many deletions were asked.
std::size_t DeleteRoutesByDestination(RoutePort& routes, const Tmyrouters& list);

// Only the routes the client installed from the list go: destination, mask
// and next hop those of a slot (its gateway), on `interfaceIndex`. A route of
// the machine that shares a destination stays. Returns how many deletions
// were asked.
std::size_t DeleteInstalledRoutes(RoutePort& routes, const Tmyrouters& list,
                                  std::uint32_t interfaceIndex);

}  // namespace dezor
