/*
 * Builds table rows from the slots of a route list and creates them in one call. The template row
 * is read first, then the interface is asked for once, and each usable slot overwrites its own
 * fields in a copy.
 */
#include "core/netconfig/RouteListInstall.h"

#include <algorithm>
#include <vector>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/RouteTableRead.h"

namespace dezor {

std::size_t InstallRouteList(RoutePort& routes, const Tmyrouters& list,
                             const RouteListFields& fields) {
  const std::optional<Ipv4ForwardRow> rowTemplate = ReadRouteRowTemplate(routes);
  if (!rowTemplate || list.empty() || list.front().destionation.empty()) return 0;
  const std::uint32_t interfaceIndex = fields.interfaceIndex(list.front());
  std::vector<Ipv4ForwardRow> rows;
  for (const Tmyrouter& slot : list) {
    if (slot.destionation.empty()) continue;
    const auto destination = ParseIpv4(slot.destionation);
    const auto mask = ParseIpv4(slot.mask);
    // A list-wide next hop that does not parse drops every slot, and the result is 0.
    const auto nextHop = ParseIpv4(fields.nextHop ? *fields.nextHop : slot.gateway);
    if (!destination || !mask || !nextHop) continue;
    // Starting from a real row gives the fields not set below, such as the metrics, values taken
    // from the table.
    Ipv4ForwardRow row = *rowTemplate;
    row.destination = *destination;
    row.mask = *mask;
    row.nextHop = *nextHop;
    row.interfaceIndex = interfaceIndex;
    if (fields.type) row.type = *fields.type;
    if (fields.protocol) row.protocol = *fields.protocol;
    rows.push_back(row);
  }
  if (rows.empty()) return 0;
  const std::vector<std::uint32_t> results = routes.CreateForwardEntries(rows);
  // The port gives one result per row, and 0 means created.
  return static_cast<std::size_t>(std::count(results.begin(), results.end(), 0u));
}

}  // namespace dezor
