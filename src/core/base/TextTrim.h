#pragma once
// Trimming: one rule for what is cut (a predicate), one walk for every text type.
#include <string_view>

#include "core/base/Text.h"

namespace dezor {

// `text` without its leading and trailing characters for which `isTrimmed` holds.
template <typename Char, typename Predicate>
std::basic_string_view<Char> TrimView(std::basic_string_view<Char> text, Predicate isTrimmed) {
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// The text without its leading and trailing characters of code 32 or below
// (spaces, tabs, line breaks and other control characters), as typed input is
// trimmed before it is sent or digested.
Text Trim(TextView text);

}  // namespace dezor
