/*
 * Owns the tray icon and its two pictures, and ties them to the port.
 */
#include "win32ui/MainWindowTray.h"

#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

// Members are initialised in the order of their declaration, so icon_ must stay declared after the
// pictures it is given.
MainWindowTray::MainWindowTray(HWND owner, HINSTANCE module, UINT dpi, DeferredTray& port)
    : port_(port),
      pictures_(LoadWindowIcons(module, dpi)),
      connected_(LoadSmallIcon(module, dpi, IDI_DEZOR_CONNECTED)),
      icon_(owner, kCallbackMessage, {pictures_.small, connected_}) {
  port_.Attach(icon_);
}

MainWindowTray::~MainWindowTray() {
  // The port lets go first, so it holds no icon that is being taken down.
  port_.Detach();
  icon_.SetEnabled(false);  // before its pictures go
  DestroyWindowIcons(pictures_);
  if (connected_) DestroyIcon(connected_);
}

}  // namespace dezor::win32ui
