/*
 * Builds a regular and a bold font from one description of the message font and hands them to a
 * dialog's controls.
 */
#include "win32ui/UiFonts.h"

#include <algorithm>

#include "win32ui/DpiScale.h"
#include "win32ui/SystemFunctions.h"

namespace dezor::win32ui {

LOGFONTW MessageFontForDpi(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (const auto forDpi = User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi")) {
    if (forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) return metrics.lfMessageFont;
  }
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    LOGFONTW font = metrics.lfMessageFont;
    // These metrics are for the system DPI, so the height is rescaled: -12 at 96 becomes -18 at
    // 144.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return font;
  }
  // No metrics at all: 9 points of the dialog font.
  LOGFONTW font{};
  // A negative height means character height without internal leading; 9 points at 96 DPI give
  // -12.
  font.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
  return font;
}

UiFonts::UiFonts(UINT dpi) {
  LOGFONTW font = MessageFontForDpi(dpi);
  regular_ = CreateFontIndirectW(&font);
  // Only the weight changes, so both fonts share face and size.
  font.lfWeight = FW_BOLD;
  bold_ = CreateFontIndirectW(&font);
}

UiFonts::~UiFonts() {
  if (regular_) DeleteObject(regular_);
  if (bold_) DeleteObject(bold_);
}

void ApplyFonts(HWND dialog, const UiFonts& fonts, std::span<const int> boldIds) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    const bool bold = std::find(boldIds.begin(), boldIds.end(), id) != boldIds.end();
    // The control does not take ownership of the font, so `fonts` must outlive its use by the
    // controls.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? fonts.Bold() : fonts.Regular()), TRUE);
  }
}

}  // namespace dezor::win32ui
