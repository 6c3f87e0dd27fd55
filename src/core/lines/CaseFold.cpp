#include "core/lines/CaseFold.h"

#include <algorithm>
#include <cstddef>

namespace dezor {

char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c < 0xC0) return c;
  // Latin-1 capitals, except the multiplication sign.
  if (c <= 0xDE) return c == 0xD7 ? c : static_cast<char16_t>(c + 0x20);
  // Greek capitals Alpha to Omega (0x3A2 is unassigned).
  if (c >= 0x391 && c <= 0x3A9) return c == 0x3A2 ? c : static_cast<char16_t>(c + 0x20);
  // Cyrillic: the capitals with an extra letter, then the basic capitals.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  // Full-width Latin capitals.
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
  return c;
}

bool EqualsIgnoringCase(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool ContainsIgnoringCase(TextView text, TextView part) {
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
  return found != text.end() || part.empty();
}

}  // namespace dezor
