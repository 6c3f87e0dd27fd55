#pragma once
// The routing table as the route operations read it: the size query first;
// unless it reports 122 (the table has rows that did not fit an empty buffer)
// nothing is read and the operation does nothing.
#include <optional>
#include <vector>

#include "core/ports/RoutePort.h"

namespace dezor {

// The sorted rows; std::nullopt when the size query did not report 122.
std::optional<std::vector<Ipv4ForwardRow>> ReadRoutingTable(RoutePort& routes);

// The first row of the sorted table (the default route when there is one),
// from which new routes are copied; std::nullopt when it cannot be read.
std::optional<Ipv4ForwardRow> ReadRouteRowTemplate(RoutePort& routes);

}  // namespace dezor
