#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

namespace {

// Posted at the start of each event; it is handled inside the first message
// loop of the handler, or after the event when the handler has none.
constexpr UINT kRenderWhileBusy = WM_APP + 1;

}  // namespace

void ModelDialog::BeginEvent() {
  PushInput();
  PostMessageW(Handle(), kRenderWhileBusy, 0, 0);
}

void ModelDialog::EndEvent() {
  // A nested event may already have closed a modeless dialog.
  if (!Handle()) return;
  Render(true);
  if (CloseRequested()) Close(IDOK);
}

std::optional<LRESULT> ModelDialog::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_SHOWWINDOW:
      // Delivered before the window appears, so the first picture already
      // shows what the show step set.
      if (wParam && !shown_) {
        shown_ = true;
        OnFirstShow();
      }
      return std::nullopt;
    case kRenderWhileBusy:
      Render(false);
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace dezor::win32ui
