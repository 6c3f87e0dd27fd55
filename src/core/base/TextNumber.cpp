/*
 * Reads signed decimal text through a 64-bit accumulator and pads digit strings with zeros behind
 * their sign.
 */
#include "core/base/TextNumber.h"

#include <cstdint>
#include <limits>
#include <string>

namespace dezor {

std::optional<int> TextToInt(TextView text) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Checked at each digit, so even a very long number cannot overflow 64 bits. The limit is one
    // above the int maximum to let "-2147483648" through; the check after the loop rejects the
    // same digits without a minus.
    if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

Text PaddedDecimal(std::string digits, std::size_t minDigits) {
  const std::size_t sign = !digits.empty() && digits.front() == '-' ? 1 : 0;
  // "-7" with two digits becomes "-07": the zeros go in after the sign, which does not count as a
  // digit.
  if (digits.size() - sign < minDigits) digits.insert(sign, minDigits - (digits.size() - sign), '0');
  return Text(digits.begin(), digits.end());
}

}  // namespace dezor
