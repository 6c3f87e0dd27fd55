/*
 * Puts a browser window where a hidden placeholder control lies, and moves, navigates and shows it
 * from there. Create stores the dialog and the placeholder's id, from which the rectangle is
 * worked out afresh each time. Until it has made the host window, FollowPlaceholder and Render do
 * nothing.
 */
#include "win32ui/DialogBrowser.h"

namespace dezor::win32ui {

bool DialogBrowser::Create(HWND dialog, int placeholderId) {
  dialog_ = dialog;
  placeholderId_ = placeholderId;
  const HWND placeholder = GetDlgItem(dialog, placeholderId);
  if (!placeholder) return false;
  ShowWindow(placeholder, SW_HIDE);
  if (!host_.Create(dialog, PlaceholderRect())) return false;
  // The placeholder's place in the z-order and the tab order.
  SetWindowPos(host_.Handle(), placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

void DialogBrowser::FollowPlaceholder() {
  if (host_.Handle()) host_.Resize(PlaceholderRect());
}

void DialogBrowser::Render(const Browser& browser) {
  const HWND window = host_.Handle();
  if (!window) return;
  // Reached only with a window, so a request raised before Create is not used up and is carried
  // out by the first Render after it.
  if (navigation_.Take(browser.navigate)) host_.Navigate(browser.url);
  const bool shown = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != browser.visible) ShowWindow(window, browser.visible ? SW_SHOWNA : SW_HIDE);
}

RECT DialogBrowser::PlaceholderRect() const {
  RECT rect{};
  const HWND placeholder = GetDlgItem(dialog_, placeholderId_);
  if (!placeholder) return rect;
  GetWindowRect(placeholder, &rect);
  // Child windows are placed in client coordinates, so both corners are converted from screen
  // coordinates.
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace dezor::win32ui
