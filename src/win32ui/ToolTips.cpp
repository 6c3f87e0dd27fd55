#include "win32ui/ToolTips.h"

#include <commctrl.h>

#include "core/base/TextReplace.h"

namespace dezor::win32ui {

namespace {

// Wide enough for the longest line of a tip; longer lines wrap.
constexpr int kMaxTipWidth = 480;

}  // namespace

ToolTips::~ToolTips() {
  if (tips_ != nullptr) DestroyWindow(tips_);
}

bool ToolTips::Add(HWND dialog, HWND control, TextView text) {
  if (control == nullptr) return false;
  if (tips_ == nullptr) {
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (tips_ == nullptr) return false;
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  }
  // The tool-tip control breaks lines at "\r\n" only.
  Text shown = ReplaceAll(ReplaceAll(text, u"\r\n", u"\r"), u"\r", u"\r\n");
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the control
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = reinterpret_cast<LPWSTR>(shown.data());
  return SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

}  // namespace dezor::win32ui
