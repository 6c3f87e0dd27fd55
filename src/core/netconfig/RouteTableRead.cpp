/*
 * Reads the forward table through the port and hands out either every row or a copy of the first;
 * an empty table gives no template.
 */
#include "core/netconfig/RouteTableRead.h"

namespace dezor {

std::optional<std::vector<Ipv4ForwardRow>> ReadRoutingTable(RoutePort& routes) {
  Ipv4ForwardTable table = routes.ReadForwardTable();
  if (table.sizeQueryError != kErrorInsufficientBuffer) return std::nullopt;
  return std::move(table.rows);
}

std::optional<Ipv4ForwardRow> ReadRouteRowTemplate(RoutePort& routes) {
  const auto rows = ReadRoutingTable(routes);
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

}  // namespace dezor
