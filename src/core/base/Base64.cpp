/*
 * Turns Base64 characters into bytes by looking up each character's 6-bit position and joining
 * neighbouring positions with one bit formula per output byte. The decoder drops padding, sizes
 * the output in advance and then fills it through a raw pointer, so the size formula and the
 * number of writes have to stay in step.
 */
#include "core/base/Base64.h"

#include <cstddef>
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

// All six bits of `a`, then the top two of `b`: "TQ" has positions 19 and 16, which give 76 | 1 =
// 77, the letter M.
char16_t FirstByte(std::uint32_t a, std::uint32_t b) {
  return static_cast<char16_t>((((a << 2) & 252) | ((b >> 4) & 3)) & 0xFF);
}

char16_t SecondByte(std::uint32_t b, std::uint32_t c) {
  return static_cast<char16_t>((((b << 4) & 240) | ((c >> 2) & 15)) & 0xFF);
}

// `d` is not masked, so a position of -1 makes this byte 255 whatever `c` is.
char16_t ThirdByte(std::uint32_t c, std::uint32_t d) {
  return static_cast<char16_t>((((c << 6) & 192) | d) & 0xFF);
}

}  // namespace

Text Base64DecodeText(TextView text) {
  std::size_t length = text.size();
  if (length > 0 && text[length - 1] == u'=') --length;
  if (length > 0 && text[length - 1] == u'=') --length;

  const std::size_t groups = length / 4;
  const std::size_t tail = length - groups * 4;
  // Three bytes a group of four; a tail of 2 (3) characters gives 1 (2) more.
  Text out(groups * 3 + (tail >= 2 ? tail - 1 : 0), u'\0');
  char16_t* next = out.data();
  const char16_t* in = text.data();
  for (std::size_t group = 0; group < groups; ++group, in += 4) {
    const std::uint32_t a = AlphabetPosition(in[0]), b = AlphabetPosition(in[1]),
                        c = AlphabetPosition(in[2]), d = AlphabetPosition(in[3]);
    *next++ = FirstByte(a, b);
    *next++ = SecondByte(b, c);
    *next++ = ThirdByte(c, d);
  }
  // `in` now stands just past the last full group. A single leftover character carries six bits,
  // too few for a byte.
  if (tail >= 2) {
    const std::uint32_t a = AlphabetPosition(in[0]), b = AlphabetPosition(in[1]);
    *next++ = FirstByte(a, b);
    if (tail == 3) *next = SecondByte(b, AlphabetPosition(in[2]));
  }
  return out;
}

}  // namespace dezor
