#pragma once
// Installing a route list: every slot in use, in slot order, becomes a copy
// of the routing table's first row with the slot's destination and mask, the
// list's next hop and interface, and the list's type and protocol where it
// sets them. Nothing is installed when the table cannot be read or when slot
// 0 is free (a list whose first slot is free counts as empty). The rows go to
// the port as one list; a route Windows refuses is simply not there.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/base/Text.h"
#include "core/netconfig/RouteRecord.h"
#include "core/ports/RoutePort.h"

namespace dezor {

struct RouteListFields {
  // The next hop of every route; std::nullopt: each slot's own gateway.
  std::optional<Text> nextHop;
  // The interface for the list, found from its first slot once the table
  // has been read and the list is known not to be empty.
  std::function<std::uint32_t(const Tmyrouter& first)> interfaceIndex;
  std::optional<std::uint32_t> type;      // std::nullopt: the template's
  std::optional<std::uint32_t> protocol;  // std::nullopt: the template's
};

// Returns how many routes Windows created. A slot whose destination, mask or
// next hop is not a dotted quad is passed over (it names no route).
std::size_t InstallRouteList(RoutePort& routes, const Tmyrouters& list,
                             const RouteListFields& fields);

}  // namespace dezor
