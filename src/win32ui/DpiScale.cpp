/*
 * Finds the DPI to draw at and the outer rectangle for a wanted client area. Both prefer the
 * per-window functions of newer Windows and fall back to older calls where those are absent or
 * fail.
 */
#include "win32ui/DpiScale.h"

#include "win32ui/SystemFunctions.h"

namespace dezor::win32ui {

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  if (!screen) return kDesignDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
  if (const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow")) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return dpi;
  }
  return SystemDpi();
}

RECT FrameForClient(SIZE client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi) {
  RECT frame{0, 0, client.cx, client.cy};
  const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  if (!adjustForDpi || !adjustForDpi(&frame, style, hasMenu, exStyle, dpi)) {
    // Starts again from the client size, as the failed call may have altered the rectangle. This
    // fallback does not take `dpi` into account.
    frame = RECT{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
  }
  return frame;
}

}  // namespace dezor::win32ui
