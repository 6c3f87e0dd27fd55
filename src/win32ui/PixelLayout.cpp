/*
 * Sizes and positions windows in real pixels from sizes designed at 96 DPI. ApplyPixelLayout first
 * fixes the client area, then moves the child controls inside it; centring is a separate step that
 * needs the final outer size, so it belongs after the sizing.
 */
#include "win32ui/PixelLayout.h"

#include <algorithm>

#include "win32ui/DpiScale.h"

namespace dezor::win32ui {

void SetClientSize(HWND window, SIZE client, UINT dpi) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  const bool hasMenu = GetMenu(window) != nullptr;
  const RECT frame = FrameForClient(client, style, exStyle, hasMenu, dpi);
  constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, flags);

  // The frame computation assumes a one-line menu bar; correct by what the
  // client area really became.
  RECT actual{};
  // A client rectangle starts at 0,0, so right and bottom are its width and height. If 400 pixels
  // of height were wanted and a wrapped menu left 380, missingHeight is 20 and the outer window
  // grows by 20.
  GetClientRect(window, &actual);
  const int missingWidth = client.cx - actual.right;
  const int missingHeight = client.cy - actual.bottom;
  if (missingWidth != 0 || missingHeight != 0) {
    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + missingWidth,
                 outer.bottom - outer.top + missingHeight, flags);
  }
}

void ApplyPixelLayout(HWND dialog, const DialogTemplate& layout, UINT dpi) {
  SetClientSize(dialog, SIZE{ScaleForDpi(layout.size.cx, dpi), ScaleForDpi(layout.size.cy, dpi)}, dpi);

  for (const auto& item : layout.items) {
    const HWND control = GetDlgItem(dialog, item.id);
    // Template entries without a matching control are skipped.
    if (!control) continue;
    const RECT place = ScaleForDpi(item.rect, dpi);
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CentreInWorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT& area = monitor.rcWork;
  // A window larger than the work area keeps its title bar on the screen.
  const int x = std::max(area.left, area.left + ((area.right - area.left) - (outer.right - outer.left)) / 2);
  // With a work area from 0 to 1000, a window 600 high gets y = 200; one 1200 high would get -100,
  // which max raises to 0.
  const int y = std::max(area.top, area.top + ((area.bottom - area.top) - (outer.bottom - outer.top)) / 2);
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace dezor::win32ui
