#pragma once
// The game-pick links of the chooser pages. A pick is an address that contains
// "WebGameJqId" (letter case ignored) followed by four "#key=value" items, in order the
// route type, the game's name, its area and its server group:
//   .../pickzelvo21.php?WebGameJqId=1#route=wow#game=...#area=...#server=...
// Keys are not checked and values are taken as the browser reports the address,
// without percent-decoding.
#include <vector>

#include "core/base/Text.h"
#include "core/session/Session.h"

namespace dezor {

// Splits a text as a delimited list: items end at `delimiter` and also at blanks and
// control characters; blanks around items are skipped; an item that starts with a
// double quote runs to the closing quote (two quotes stand for one) and may contain
// delimiters and blanks. A delimiter at the very end adds an empty last item. The text
// ends at its first NUL character.
std::vector<Text> SplitDelimitedList(TextView text, char16_t delimiter);

enum class GamePick {
  kNotAPick,    // no marker: the navigation is not a pick
  kIncomplete,  // a pick with too few items: only the texts read before the gap changed
  kComplete,    // all four texts read
};

// Reads a navigated address into the session's ChosenRouteName, ChosenGameName,
// ChosenGameArea and ChosenGameServer, in that order, stopping at the first item that
// is missing or has no "=" (the texts after it keep their values).
GamePick GameChooserLink(TextView address, Session& session);

}  // namespace dezor
