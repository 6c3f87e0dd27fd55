#include "win32ui/MainWindowTray.h"

namespace dezor::win32ui {

MainWindowTray::MainWindowTray(HWND owner, HINSTANCE module, UINT dpi, DeferredTray& port)
    : port_(port),
      pictures_(LoadWindowIcons(module, dpi)),
      icon_(owner, kCallbackMessage, pictures_.small) {
  port_.Attach(icon_);
}

MainWindowTray::~MainWindowTray() {
  port_.Detach();
  icon_.SetEnabled(false);  // before its picture goes
  DestroyWindowIcons(pictures_);
}

}  // namespace dezor::win32ui
