/*
 * Connects the dialog's two buttons to the model and copies the model's state into the controls.
 * Click handlers neither change controls nor close the window themselves; they run a model method
 * through Forward, and closing is requested by the model's closeRequested flag.
 */
#include "win32ui/UpdatePromptWindow.h"

#include "win32ui/ControlRender.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

void UpdatePromptWindow::RunModal(HINSTANCE module, HWND owner) {
  ShowModal(module, IDD_UPDATE, owner);
}

void UpdatePromptWindow::OnInitDialog() { Render(true); }

void UpdatePromptWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

bool UpdatePromptWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  // BN_CLICKED is 0, the code that also comes with the dialog manager's IDCANCEL, so Escape passes
  // this test.
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_TForm6_sButton1:
      Forward([this] { model_.sButton1Click(); });
      return true;
    case IDC_TForm6_sButton2:
    case IDCANCEL:  // Escape and the close box
      Forward([this] { model_.sButton2Click(); });
      return true;
    default:
      return false;
  }
}

void UpdatePromptWindow::Render(bool /*withRequests*/) {
  const UpdatePromptState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  RenderLabel(*this, IDC_TForm6_sLabel1, state.sLabel1);
  RenderButton(*this, IDC_TForm6_sButton1, state.sButton1);
  RenderButton(*this, IDC_TForm6_sButton2, state.sButton2);
}

}  // namespace dezor::win32ui
