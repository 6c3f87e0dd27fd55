#include "core/netconfig/Ipv4Text.h"

namespace dezor {

std::optional<std::uint32_t> Ipv4FromText(TextView text) {
  std::uint32_t address = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != u'.') return std::nullopt;
      ++at;
    }
    std::uint32_t number = 0;
    std::size_t digits = 0;
    // Stops after a fourth digit, which is enough to refuse the part below and keeps `number` at
    // 9999 or less, so long digit runs cannot overflow.
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && digits < 4) {
      number = number * 10 + static_cast<std::uint32_t>(text[at] - u'0');
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 3 || number > 255) return std::nullopt;
    address |= number << (8 * part);
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

Text Ipv4ToText(std::uint32_t address) {
  Text text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) text += u'.';
    const std::uint32_t number = (address >> (8 * part)) & 0xFF;
    if (number >= 100) text += static_cast<char16_t>(u'0' + number / 100);
    // Tests the whole number, not the tens digit, so 105 keeps its middle zero.
    if (number >= 10) text += static_cast<char16_t>(u'0' + number / 10 % 10);
    text += static_cast<char16_t>(u'0' + number % 10);
  }
  return text;
}

}  // namespace dezor
