/*
 * Connects the registration dialog's controls to its model. The first show and both buttons run as
 * forwarded events: the eight edits are copied into the model, the model's handler runs, and the
 * new state is rendered back. The window decides nothing itself; whether it closes and which field
 * gets the focus are read from the model's state afterwards.
 */
#include "win32ui/RegistrationWindow.h"

#include "win32ui/MaskedEdit.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// Only four of the eight edits can be reached by a focus request; the mobile, e-mail, QQ and
// address edits have no case here. Values without a control give 0.
int ControlIdOf(AccountFormField field) {
  switch (field) {
    case AccountFormField::UserID:
      return IDC_TForm2_UserID;
    case AccountFormField::Upassword:
      return IDC_TForm2_Upassword;
    case AccountFormField::Upassword2:
      return IDC_TForm2_Upassword2;
    case AccountFormField::User_True:
      return IDC_TForm2_User_True;
    case AccountFormField::Upassword1:  // the password window's field
    case AccountFormField::None:
      break;
  }
  return 0;
}

}  // namespace

void RegistrationWindow::RunModal(HINSTANCE module, HWND owner) {
  ShowModal(module, IDD_REGISTER, owner);
}

void RegistrationWindow::OnInitDialog() {
  ShowMaskedWithAsterisks(Item(IDC_TForm2_Upassword));
  ShowMaskedWithAsterisks(Item(IDC_TForm2_Upassword2));
  // Fills the edits before the window is shown. The first-show event begins with PushInput, which
  // would otherwise replace the model's initial texts with whatever the edits held.
  Render(true);
}

void RegistrationWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

bool RegistrationWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  // Escape's command carries code 0, equal to BN_CLICKED, and so gets through, while notifications
  // from the edits are left unhandled.
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_TForm2_sButton1:
      Forward([this] { model_.Submit(); });
      return true;
    case IDC_TForm2_sButton2:
    case IDCANCEL:  // Escape and the close box
      Forward([this] { model_.Cancel(); });
      return true;
    case IDOK:  // Enter: the window has no default button
      return true;
    default:
      return false;
  }
}

// Keep this list in step with the edits in Render: one missing here would be rendered from the
// model's older text after the next event, not from what the user typed.
void RegistrationWindow::PushInput() {
  RegistrationDialogState& state = model_.MutableState();
  state.UserID.text = ReadEdit(*this, IDC_TForm2_UserID);
  state.Upassword.text = ReadEdit(*this, IDC_TForm2_Upassword);
  state.Upassword2.text = ReadEdit(*this, IDC_TForm2_Upassword2);
  state.User_True.text = ReadEdit(*this, IDC_TForm2_User_True);
  state.User_Mobile.text = ReadEdit(*this, IDC_TForm2_User_Mobile);
  state.Email_Address.text = ReadEdit(*this, IDC_TForm2_Email_Address);
  state.User_QQ.text = ReadEdit(*this, IDC_TForm2_User_QQ);
  state.User_Address.text = ReadEdit(*this, IDC_TForm2_User_Address);
}

void RegistrationWindow::Render(bool withRequests) {
  const RegistrationDialogState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  RenderLabel(*this, IDC_TForm2_sLabel1, state.sLabel1);
  RenderEdit(*this, IDC_TForm2_UserID, state.UserID);
  RenderLabel(*this, IDC_TForm2_sLabel2, state.sLabel2);
  RenderEdit(*this, IDC_TForm2_Upassword, state.Upassword);
  RenderLabel(*this, IDC_TForm2_sLabel3, state.sLabel3);
  RenderEdit(*this, IDC_TForm2_Upassword2, state.Upassword2);
  RenderLabel(*this, IDC_TForm2_sLabel4, state.sLabel4);
  RenderEdit(*this, IDC_TForm2_User_True, state.User_True);
  RenderLabel(*this, IDC_TForm2_sLabel5, state.sLabel5);
  RenderEdit(*this, IDC_TForm2_User_Mobile, state.User_Mobile);
  RenderLabel(*this, IDC_TForm2_sLabel6, state.sLabel6);
  RenderEdit(*this, IDC_TForm2_Email_Address, state.Email_Address);
  RenderLabel(*this, IDC_TForm2_sLabel8, state.sLabel8);
  RenderEdit(*this, IDC_TForm2_User_QQ, state.User_QQ);
  RenderLabel(*this, IDC_TForm2_sLabel7, state.sLabel7);
  RenderEdit(*this, IDC_TForm2_User_Address, state.User_Address);
  RenderLabel(*this, IDC_TForm2_sLabel9, state.sLabel9);
  RenderButton(*this, IDC_TForm2_sButton1, state.submitButton);
  RenderButton(*this, IDC_TForm2_sButton2, state.cancelButton);
  // A render in the middle of a handler ends here, before Take, so the focus request is still
  // there for the final render.
  if (!withRequests) return;
  if (const auto field = focus_.Take(state.focus)) FocusControl(*this, ControlIdOf(*field));
}

}  // namespace dezor::win32ui
