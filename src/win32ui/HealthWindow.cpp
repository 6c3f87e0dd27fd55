/*
 * Connects the health model to its dialog. A refresh of the model calls Render, which updates the
 * texts and, when the graph's revision has moved, marks the graph field for repainting. The
 * painting itself happens later, in WM_DRAWITEM, from the samples the model holds by then.
 */
#include "win32ui/HealthWindow.h"

#include "win32ui/ControlRender.h"
#include "win32ui/HealthGraphPainter.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

HealthWindow::HealthWindow(ClientContext& context, const ConnectionHealth& health)
    : model_(context, health) {
  // The model's timer refreshes it through the client's event loop.
  model_.onRefreshed = [this] {
    // A refresh with no window up has nothing to render into.
    if (Handle()) Render(false);
  };
}

void HealthWindow::RunModal(HINSTANCE module, HWND owner) { ShowModal(module, IDD_HEALTH, owner); }

void HealthWindow::OnInitDialog() { Render(true); }

void HealthWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

bool HealthWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  // Escape arrives with notify code 0, which is also the value of BN_CLICKED, so it passes this
  // test.
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_health_close:
    case IDCANCEL:  // Escape and the close box
      Forward([this] { model_.CloseClick(); });
      return true;
    // Enter is taken here and does nothing.
    case IDOK:
      return true;
    default:
      return false;
  }
}

std::optional<LRESULT> HealthWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr || item->CtlID != IDC_health_graph) break;
      PaintHealthGraph(item->hDC, item->rcItem, model_.State().samples, Dpi());
      return TRUE;
    }
    default:
      break;
  }
  return ModelDialog::OnMessage(message, wParam, lParam);
}

void HealthWindow::Render(bool /*withRequests*/) {
  const HealthWindowState& s = model_.State();
  SetTextIfChanged(Handle(), s.caption);
  RenderLabel(*this, IDC_health_figures, s.figures);
  RenderLabel(*this, IDC_health_verdict, s.verdict);
  RenderButton(*this, IDC_health_close, s.close);
  if (graphDrawn_ != s.graphRevision) {
    graphDrawn_ = s.graphRevision;
    // No erase is needed, since PaintHealthGraph fills the whole field first.
    InvalidateRect(Item(IDC_health_graph), nullptr, FALSE);
  }
}

}  // namespace dezor::win32ui
