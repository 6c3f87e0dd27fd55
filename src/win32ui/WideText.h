#pragma once
// The core's Text (UTF-16) at the Win32 API. On Windows wchar_t is a 16-bit
// UTF-16 code unit, so the conversions are reinterpretations, not copies of
// converted characters.
#include <windows.h>

#include <string_view>

#include "core/base/Text.h"

namespace dezor::win32ui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide strings are UTF-16");

inline const wchar_t* Wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

inline Text FromWide(std::wstring_view text) {
  return Text(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// The whole text of a window or control.
Text WindowTextOf(HWND window);

// Sets the text only when it differs from the one shown, so re-rendering an
// unchanged model neither repaints nor flickers, and an edit box keeps its
// caret and selection. Returns whether the text was changed.
bool SetTextIfChanged(HWND window, const Text& text);

}  // namespace dezor::win32ui
