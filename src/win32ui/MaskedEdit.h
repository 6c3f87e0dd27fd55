#pragma once
// Password boxes show each typed character as "*", whatever mask character
// the system's edit control would choose (version 6 of the common controls
// uses a dot).
#include <windows.h>

namespace dezor::win32ui {

inline void ShowMaskedWithAsterisks(HWND edit) {
  if (edit) SendMessageW(edit, EM_SETPASSWORDCHAR, static_cast<WPARAM>(L'*'), 0);
}

}  // namespace dezor::win32ui
