#pragma once
// The main window's notification-area icon: the application icon at the
// window's DPI, and its connected variant while a connection is up, in a
// Win32TrayIcon owned by the window, attached to the models' tray port for as
// long as both exist.
#include <windows.h>

#include "platform/win32/Win32TrayIcon.h"
#include "win32ui/DeferredTray.h"
#include "win32ui/DialogClass.h"

namespace dezor::win32ui {

class MainWindowTray {
 public:
  // The message the shell sends the owner for activity on the icon.
  static constexpr UINT kCallbackMessage = WM_APP + 1;

  // Attaches the icon to `port`, which then shows or hides it as the models
  // ask (also what they asked before).
  MainWindowTray(HWND owner, HINSTANCE module, UINT dpi, DeferredTray& port);
  // Detaches the port and removes the icon.
  ~MainWindowTray();
  MainWindowTray(const MainWindowTray&) = delete;
  MainWindowTray& operator=(const MainWindowTray&) = delete;

  win32::Win32TrayIcon& Icon() { return icon_; }

 private:
  DeferredTray& port_;
  WindowIcons pictures_;
  HICON connected_;
  win32::Win32TrayIcon icon_;
};

}  // namespace dezor::win32ui
