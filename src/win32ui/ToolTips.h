#pragma once
// Tool tips on a dialog's controls: one tool-tip window per dialog, each
// control's text shown while the mouse rests on it. A "\r" in a text breaks
// the line.
#include <windows.h>

#include "core/base/Text.h"

namespace dezor::win32ui {

class ToolTips {
 public:
  ToolTips() = default;
  ~ToolTips();
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;

  // False when the tool-tip window could not be created (the controls then
  // simply have no tips).
  bool Add(HWND dialog, HWND control, TextView text);

 private:
  HWND tips_ = nullptr;
};

}  // namespace dezor::win32ui
