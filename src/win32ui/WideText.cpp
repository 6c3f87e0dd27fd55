/*
 * Reads window text into the core's string type and writes it back only on a difference.
 */
#include "win32ui/WideText.h"

namespace dezor::win32ui {

Text WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  Text text(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // The reported length can exceed the real one, so the copied count decides; this also drops the
  // terminator.
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

bool SetTextIfChanged(HWND window, const Text& text) {
  if (!window || WindowTextOf(window) == text) return false;
  return SetWindowTextW(window, Wide(text)) != FALSE;
}

}  // namespace dezor::win32ui
