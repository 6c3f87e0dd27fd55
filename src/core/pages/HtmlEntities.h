#pragma once
// Character references of HTML text and attribute values: the common named
// ones ("&amp;", "&nbsp;", "&copy;", ...) and numeric ones ("&#20013;",
// "&#x4E2D;"). A reference that is unknown, unterminated or out of range stays
// as it was written, so a stray "&" in a page or a link shows unchanged.
#include "core/base/Text.h"

namespace dezor {

Text DecodeHtmlEntities(TextView text);

}  // namespace dezor
