#pragma once
// Whole numbers written as text, as the settings keep them ("30", "180").
#include <cstddef>
#include <cstdint>
#include <concepts>
#include <optional>
#include <string>

#include "core/base/Text.h"

namespace dezor {

// The value of an optional sign followed by decimal digits that fits a 32-bit
// integer; std::nullopt for anything else (empty, blanks, other characters).
std::optional<int> TextToInt(TextView text);

// The text of std::to_string's digits with leading zeros (after a minus sign)
// up to minDigits digits.
Text PaddedDecimal(std::string digits, std::size_t minDigits);

// The decimal digits of a whole number of any width and sign, a minus sign
// first for a negative one, with leading zeros up to minDigits digits ("07"
// for 7 with two).
template <std::integral Number>
Text DecimalText(Number value, std::size_t minDigits = 1) {
  return PaddedDecimal(std::to_string(value), minDigits);
}

}  // namespace dezor
