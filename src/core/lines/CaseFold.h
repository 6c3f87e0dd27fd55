#pragma once
// Name comparison without regard to letter case, as the catalogues and the game
// chooser match section, entry and route type names.
#include "core/base/Text.h"

namespace dezor {

// The lower-case form of one UTF-16 code unit for the scripts with letter case that
// names may use: ASCII, Latin-1, Greek, Cyrillic and the full-width Latin letters.
// Every other code unit (Chinese included) is its own folded form.
char16_t FoldCase(char16_t c);

bool EqualsIgnoringCase(TextView a, TextView b);
bool ContainsIgnoringCase(TextView text, TextView part);

}  // namespace dezor
