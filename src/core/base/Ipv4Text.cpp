/*
 * Converts between dotted text and 32-bit addresses by shifting each number to or from its own
 * byte, and tests masks with bit arithmetic.
 */
#include "core/base/Ipv4Text.h"

#include <string>

namespace dezor {

std::optional<std::uint32_t> ParseIpv4(TextView dotted) {
  std::uint32_t address = 0;
  std::size_t position = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (position >= dotted.size() || dotted[position] != u'.') return std::nullopt;
      ++position;
    }
    std::uint32_t number = 0;
    std::size_t digits = 0;
    while (position < dotted.size() && dotted[position] >= u'0' && dotted[position] <= u'9') {
      // Stopping at the fourth digit keeps `number` at 999 or less, so it cannot overflow before
      // the range check.
      if (++digits > 3) return std::nullopt;
      number = number * 10 + static_cast<std::uint32_t>(dotted[position] - u'0');
      ++position;
    }
    if (digits == 0 || number > 255) return std::nullopt;
    address |= number << (8 * part);
  }
  if (position != dotted.size()) return std::nullopt;
  return address;
}

Text FormatIpv4(std::uint32_t address) {
  std::string dotted;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) dotted += '.';
    dotted += std::to_string((address >> (8 * part)) & 0xFFu);
  }
  return Text(dotted.begin(), dotted.end());
}

bool IsContiguousMask(std::uint32_t mask) {
  const std::uint32_t bits = HostOrder(mask);
  // The inverted mask is all trailing ones: adding one leaves a power of two.
  const std::uint32_t inverted = ~bits;
  return (inverted & (inverted + 1)) == 0;
}

}  // namespace dezor
