#pragma once
// An embedded browser in a dialog, placed over a placeholder control of the
// template and rendered from a model's Browser state: it navigates once per
// navigation request and follows the placeholder's visibility flag.
#include <windows.h>

#include "core/ports/ShellPort.h"
#include "core/ui/ControlState.h"
#include "win32ui/BrowserHost.h"
#include "win32ui/ControlRender.h"

namespace dezor::win32ui {

class DialogBrowser {
 public:
  // `shell` opens the page when the browser falls back to a link.
  explicit DialogBrowser(ShellPort& shell) : host_(shell) {}

  // Hides the placeholder and creates the browser in its rectangle.
  bool Create(HWND dialog, int placeholderId);
  // Moves the browser to the placeholder's rectangle again (after the dialog
  // re-placed its controls for a new DPI).
  void FollowPlaceholder();
  void Render(const Browser& browser);

  BrowserHost& Host() { return host_; }

 private:
  RECT PlaceholderRect() const;

  BrowserHost host_;
  RequestTracker navigation_;
  HWND dialog_ = nullptr;
  int placeholderId_ = 0;
};

}  // namespace dezor::win32ui
