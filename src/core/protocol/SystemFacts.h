#pragma once
// Facts about this computer in the forms the control server receives them
// (the registration form sends the SID, the MAC, the computer name and the
// Windows product name), and the text forms the platform adapters use for
// addresses.
#include <array>
#include <cstdint>
#include <span>

#include "core/base/Text.h"
#include "core/ports/RegistryPort.h"
#include "core/ports/SystemFactsPort.h"

namespace dezor {

// "ProductName" of the machine key "SOFTWARE\Microsoft\Windows NT\CurrentVersion"
// (empty when it cannot be read as a text), a space, and "(64)" on 64-bit
// Windows or "(32)" otherwise: "Windows 7 Professional (64)".
Text WindowsProductName(RegistryPort& registry, SystemFactsPort& facts);

// Hardware address of the adapter on the default route: the adapter whose first
// gateway equals the next hop of the first route, both with spaces removed; its
// address with spaces removed. Empty when no adapter matches or the route
// table is empty.
Text PrimaryAdapterMac(SystemFactsPort& facts);

// Four address bytes in network order as "%d.%d.%d.%d".
Text FormatIPv4(const std::array<std::uint8_t, 4>& address);

// A hardware address as the IP Helper lists it: two uppercase hexadecimal
// digits per byte joined by "-" ("00-1A-2B-3C-4D-5E"); empty for no bytes.
Text FormatMacAddress(std::span<const std::uint8_t> address);

}  // namespace dezor
