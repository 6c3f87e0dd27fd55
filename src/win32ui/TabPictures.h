#pragma once
// The pictures of a tab's strip, drawn: picture 0 for a tab in the
// background (the page colour, flat), picture 1 for the active tab (lighter,
// with a red band along its top edge), each with the tab's caption centred.
#include <windows.h>

#include "core/base/Text.h"

namespace dezor::win32ui {

void DrawTabPicture(HDC dc, const RECT& rect, int picture, COLORREF pageColour,
                    const Text& caption);

}  // namespace dezor::win32ui
