/*
 * Applies TrimView with the rule for blanks and control characters.
 */
#include "core/base/TextTrim.h"

namespace dezor {

Text Trim(TextView text) {
  return Text(TrimView(text, [](char16_t c) { return c <= u' '; }));
}

}  // namespace dezor
