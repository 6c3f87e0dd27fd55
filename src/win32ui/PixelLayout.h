#pragma once
// Places a dialog's controls at its template's numbers read as pixels at
// 96 DPI, scaled to the window's DPI, and sizes its client area the same way.
#include <windows.h>

#include "win32ui/DialogTemplate.h"

namespace dezor::win32ui {

// Moves every control that has an id in the template to its scaled rectangle
// (combo boxes get their drop-down height too) and sizes the client area.
// Controls the window created itself, absent from the template, stay put.
void ApplyPixelLayout(HWND dialog, const DialogTemplate& layout, UINT dpi);

// Sizes the window so its client area is exactly `client` pixels, keeping
// its top-left corner; also when the menu bar wraps onto a second line.
void SetClientSize(HWND window, SIZE client, UINT dpi);

// Centres the window in the work area of the monitor it is on.
void CentreInWorkArea(HWND window);

}  // namespace dezor::win32ui
