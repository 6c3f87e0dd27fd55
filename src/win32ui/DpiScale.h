#pragma once
// Pixel sizes of the design (given at 96 DPI) scaled to a window's DPI.
#include <windows.h>

namespace dezor::win32ui {

inline constexpr UINT kDesignDpi = 96;

// The DPI of the monitor the window is on (GetDpiForWindow on Windows 10
// 1607 and later). Where that function is missing, the system DPI, which is
// what a DPI-aware program draws at on Windows 7 and 8.
UINT WindowDpi(HWND window);

// The system DPI (LOGPIXELSX of the screen).
UINT SystemDpi();

inline int ScaleForDpi(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

inline RECT ScaleForDpi(const RECT& design, UINT dpi) {
  return RECT{ScaleForDpi(design.left, dpi), ScaleForDpi(design.top, dpi), ScaleForDpi(design.right, dpi),
              ScaleForDpi(design.bottom, dpi)};
}

// The window rectangle (relative to the client's top-left corner) of a
// window whose client area is `client` pixels, with the frame metrics of `dpi`.
RECT FrameForClient(SIZE client, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi);

}  // namespace dezor::win32ui
