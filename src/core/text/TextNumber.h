#pragma once
// Whole numbers written as text, as the settings keep them ("30", "180").
#include <optional>

#include "core/text/Text.h"

namespace dezor {

// The value of an optional sign followed by decimal digits that fits a 32-bit
// integer; std::nullopt for anything else (empty, blanks, other characters).
std::optional<int> TextToInt(TextView text);

}  // namespace dezor
