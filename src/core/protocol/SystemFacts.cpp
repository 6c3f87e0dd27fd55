/*
 * Collects facts about the computer through the registry and system ports and turns them into
 * plain texts. WindowsProductName and PrimaryAdapterMac query the ports on each call and keep
 * nothing, while the two formatters work on their arguments alone.
 */
#include "core/protocol/SystemFacts.h"

#include <cstdio>
#include <string>
#include <variant>

#include "core/base/TextReplace.h"

namespace dezor {

namespace {

// Widens each char by itself, which is right only for ASCII; the callers pass digits, dots,
// hyphens and the letters A to F.
Text AsciiToText(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

}  // namespace

Text WindowsProductName(RegistryPort& registry, SystemFactsPort& facts) {
  const RegistryKey key{RegistryRoot::LocalMachine,
                        u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", RegistryView::Native};
  Text product;
  const RegistryRead read = registry.ReadValue(key, u"ProductName");
  if (read.value) {
    if (const Text* text = std::get_if<Text>(&*read.value)) product = *text;
  }
  // The suffix is added even when no name was read, so the result is then " (64)" or " (32)", not
  // an empty text.
  return product + (facts.IsWindows64() ? u" (64)" : u" (32)");
}

Text PrimaryAdapterMac(SystemFactsPort& facts) {
  const Text nextHop = RemoveSpaces(facts.FirstRouteNextHop());
  // Without a route there is no adapter on the default route, even when some
  // adapter lists no gateway either.
  if (nextHop.empty()) return Text();
  for (const AdapterFacts& adapter : facts.Adapters()) {
    // Addresses are compared as texts, and the first matching adapter wins.
    if (RemoveSpaces(adapter.firstGateway) == nextHop) return RemoveSpaces(adapter.macAddress);
  }
  return Text();
}

Text FormatIPv4(const std::array<std::uint8_t, 4>& address) {
  return AsciiToText(std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' +
                     std::to_string(address[2]) + '.' + std::to_string(address[3]));
}

Text FormatMacAddress(std::span<const std::uint8_t> address) {
  std::string text;
  for (std::uint8_t byte : address) {
    // Room for two digits and the terminating zero, which is enough because a byte never exceeds
    // FF.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    // Put before every byte but the first, so no hyphen trails.
    if (!text.empty()) text += '-';
    text += digits;
  }
  return AsciiToText(text);
}

}  // namespace dezor
