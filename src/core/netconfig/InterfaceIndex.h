#pragma once
// Interface indexes as the route side finds them in the address and ARP
// tables. An index that is not found gives a placeholder that names no
// interface: the route is still submitted, and Windows refuses it.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/ports/RoutePort.h"

namespace dezor {

// The placeholder of the local routes (bypass, default, server, DNS).
inline constexpr std::uint32_t kUnknownInterface = 65540;
// The placeholder of the game routes.
inline constexpr std::uint32_t kUnknownGameInterface = 65540000;

// 8 hexadecimal digits, as the adapter diagnostics show an index: "0000000B" for 11.
Text InterfaceIndexText(std::uint32_t index);

// The interface of the first address-table row whose address is `address`.
std::optional<std::uint32_t> InterfaceOwningAddress(RoutePort& routes, TextView address);
// The interface of the first ARP row whose address is `address`.
std::optional<std::uint32_t> InterfaceReachingAddress(RoutePort& routes, TextView address);

}  // namespace dezor
