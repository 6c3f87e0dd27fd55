/*
 * Formats interface indexes and finds them by scanning a table freshly read through the route port
 * on each call; text that is no IPv4 address ends the search before any table is read.
 */
#include "core/netconfig/InterfaceIndex.h"

#include "core/base/Ipv4Text.h"

namespace dezor {

Text InterfaceIndexText(std::uint32_t index) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  Text text(8, u'0');
  // Fills from the right, lowest four bits first, so 11 puts "B" in the last place and the zeros
  // already there pad the rest.
  for (int position = 7; position >= 0; --position) {
    text[static_cast<std::size_t>(position)] = kDigits[index & 0xFu];
    index >>= 4;
  }
  return text;
}

std::optional<std::uint32_t> InterfaceOwningAddress(RoutePort& routes, TextView address) {
  const std::optional<std::uint32_t> wanted = ParseIpv4(address);
  if (!wanted) return std::nullopt;
  for (const Ipv4AddressRow& row : routes.ReadAddressTable()) {
    if (row.address == *wanted) return row.interfaceIndex;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> InterfaceReachingAddress(RoutePort& routes, TextView address) {
  const std::optional<std::uint32_t> wanted = ParseIpv4(address);
  if (!wanted) return std::nullopt;
  for (const Ipv4NeighbourRow& row : routes.ReadNeighbourTable()) {
    if (row.address == *wanted) return row.interfaceIndex;
  }
  return std::nullopt;
}

}  // namespace dezor
