#pragma once
// The built-in one-to-one Simplified/Traditional Chinese character table, generated
// from the Unihan data by tools/unihan/GenerateChineseVariants.py. Both directions
// hold only characters of the Basic Multilingual Plane, sorted by `from`.
#include <span>

namespace dezor {

struct CharPair {
  char16_t from;
  char16_t to;
};

std::span<const CharPair> SimplifiedToTraditionalPairs();
std::span<const CharPair> TraditionalToSimplifiedPairs();

}  // namespace dezor
