#pragma once
// An embedded browser in a dialog, placed over a placeholder control of the
// template and rendered from a model's Browser state: it navigates once per
// navigation request and follows the placeholder's visibility flag.
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"
#include "win32ui/BrowserHost.h"
#include "win32ui/ControlRender.h"

namespace dezor::win32ui {

class DialogBrowser {
 public:
  // Where no HTML engine exists, the page view reads the pages over the
  // context's HTTP port and opens them through its shell.
  explicit DialogBrowser(ClientContext& context)
      : host_(context.http, context.shell, context.localizer) {}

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
