#pragma once
// The window class of the client's dialogs (res/DialogClassName.h): the system
// dialog class carrying the application icon, so every window shows it in its
// title bar, the task bar and Alt+Tab.
#include <windows.h>

namespace dezor::win32ui {

// Registers the dialog class for `module` (again is harmless) and the common
// controls the templates use. False when the class cannot be registered.
bool PrepareDialogClasses(HINSTANCE module);

// The application icons of a window at its DPI; they belong to the caller.
struct WindowIcons {
  HICON big = nullptr;
  HICON small = nullptr;
};
WindowIcons LoadWindowIcons(HINSTANCE module, UINT dpi);
void DestroyWindowIcons(WindowIcons& icons);
// An icon resource at the small (title bar, tray) size for the DPI; it belongs
// to the caller. Null when the module lacks it.
HICON LoadSmallIcon(HINSTANCE module, UINT dpi, int resourceId);

}  // namespace dezor::win32ui
