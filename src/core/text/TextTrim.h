#pragma once
// Trimming of typed input.
#include "core/text/Text.h"

namespace dezor {

// The text without its leading and trailing characters of code 32 or below
// (spaces, tabs, line breaks and other control characters), as typed input is
// trimmed before it is sent or digested.
Text Trim(TextView text);

}  // namespace dezor
