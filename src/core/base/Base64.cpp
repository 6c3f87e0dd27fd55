#include "core/base/Base64.h"

#include <cstdint>

namespace dezor {

namespace {

// Position of a character in the Base64 alphabet; -1 (all bits set) outside it.
std::uint32_t AlphabetPosition(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return 0xFFFFFFFFu;
}

char16_t FirstByte(std::uint32_t a, std::uint32_t b) {
  return static_cast<char16_t>((((a << 2) & 252) | ((b >> 4) & 3)) & 0xFF);
}

char16_t SecondByte(std::uint32_t b, std::uint32_t c) {
  return static_cast<char16_t>((((b << 4) & 240) | ((c >> 2) & 15)) & 0xFF);
}

char16_t ThirdByte(std::uint32_t c, std::uint32_t d) {
  return static_cast<char16_t>((((c << 6) & 192) | d) & 0xFF);
}

}  // namespace

Text Base64DecodeText(TextView text) {
  std::size_t length = text.size();
  if (length > 0 && text[length - 1] == u'=') --length;
  if (length > 0 && text[length - 1] == u'=') --length;

  Text out;
  out.reserve(length / 4 * 3 + 2);
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const std::uint32_t a = AlphabetPosition(text[i]), b = AlphabetPosition(text[i + 1]),
                        c = AlphabetPosition(text[i + 2]), d = AlphabetPosition(text[i + 3]);
    out.push_back(FirstByte(a, b));
    out.push_back(SecondByte(b, c));
    out.push_back(ThirdByte(c, d));
  }
  const std::size_t tail = length - i;
  if (tail >= 2) {
    const std::uint32_t a = AlphabetPosition(text[i]), b = AlphabetPosition(text[i + 1]);
    out.push_back(FirstByte(a, b));
    if (tail == 3) out.push_back(SecondByte(b, AlphabetPosition(text[i + 2])));
  }
  return out;
}

}  // namespace dezor
