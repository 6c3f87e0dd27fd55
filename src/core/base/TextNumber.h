#pragma once
// Whole numbers written as text, as the settings keep them ("30", "180").
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/base/Text.h"

namespace dezor {

// The value of an optional sign followed by decimal digits that fits a 32-bit
// integer; std::nullopt for anything else (empty, blanks, other characters).
std::optional<int> TextToInt(TextView text);

// The decimal digits of a number, a minus sign first for a negative one, with
// leading zeros up to minDigits digits ("07" for 7 with two).
Text DecimalText(std::int64_t value, std::size_t minDigits = 1);

}  // namespace dezor
