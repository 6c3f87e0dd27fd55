/*
 * Cuts a text into a fixed-size array with one template, which the two public functions
 * instantiate for their sizes.
 */
#include "core/base/TextSplit.h"

#include <cstddef>

namespace dezor {

namespace {

template <std::size_t N>
std::array<Text, N> SplitToN(TextView text, TextView separator) {
  std::array<Text, N> result;
  std::size_t filled = 0;
  std::size_t start = 0;
  if (!separator.empty()) {
    for (std::size_t found = text.find(separator, start);
         found != TextView::npos && filled < N; found = text.find(separator, start)) {
      // For "a||b" the second separator is found right at `start`, so nothing is stored and b
      // lands in entry 1.
      if (found > start) result[filled++] = Text(text.substr(start, found - start));
      start = found + separator.size();
    }
  }
  // With all N entries filled, the remainder is dropped.
  if (filled < N) result[filled] = Text(text.substr(start));
  return result;
}

}  // namespace

std::array<Text, 5> SplitTo5(TextView text, TextView separator) {
  return SplitToN<5>(text, separator);
}

std::array<Text, 10> SplitTo10(TextView text, TextView separator) {
  return SplitToN<10>(text, separator);
}

}  // namespace dezor
