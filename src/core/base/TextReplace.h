#pragma once
// Replacing and removing parts of a text.
#include "core/base/Text.h"

namespace dezor {

// Every occurrence of `oldText` in `text` (case-sensitive, left to right, not
// overlapping) replaced by `newText`. An empty `oldText` leaves the text as it is.
Text ReplaceAll(TextView text, TextView oldText, TextView newText);

// The text without its space characters (code 32); tabs and other white space stay.
Text RemoveSpaces(TextView text);

}  // namespace dezor
