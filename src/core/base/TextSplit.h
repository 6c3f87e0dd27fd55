#pragma once
// Splitting of server answers and catalogue fields into a fixed number of pieces.
#include <array>

#include "core/base/Text.h"

namespace dezor {

// Splits `text` at every occurrence of `separator` (exact, case-sensitive) and returns
// the first 5 (10) pieces; missing entries are empty and further pieces are dropped.
// An empty piece before a separator is skipped, so later pieces move forward: "a||b"
// at "|" gives a and b, "(x)" at "(" gives "x)". The remainder after the last separator
// is always kept, also when empty. An empty separator leaves the whole text in entry 0.
std::array<Text, 5> SplitTo5(TextView text, TextView separator);
std::array<Text, 10> SplitTo10(TextView text, TextView separator);

}  // namespace dezor
