/*
 * Connects the password dialog's controls to its model. A button click goes through Forward, which
 * copies the four edits into the model, runs the model's handler, renders the resulting state and
 * closes the dialog if the model asks. Focus is the one request held back until the handler has
 * returned.
 */
#include "win32ui/PasswordWindow.h"

#include "win32ui/MaskedEdit.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// Returns 0 for a value with no control in this dialog.
int ControlIdOf(AccountFormField field) {
  switch (field) {
    case AccountFormField::UserID:
      return IDC_TForm4_UserID;
    case AccountFormField::Upassword:
      return IDC_TForm4_Upassword;
    case AccountFormField::Upassword1:
      return IDC_TForm4_Upassword1;
    case AccountFormField::Upassword2:
      return IDC_TForm4_Upassword2;
    case AccountFormField::User_True:  // the registration window's field
    case AccountFormField::None:
      break;
  }
  return 0;
}

}  // namespace

void PasswordWindow::RunModal(HINSTANCE module, HWND owner) {
  ShowModal(module, IDD_PASSWORD, owner);
}

void PasswordWindow::OnInitDialog() {
  for (const int id : {IDC_TForm4_Upassword, IDC_TForm4_Upassword1, IDC_TForm4_Upassword2}) {
    ShowMaskedWithAsterisks(Item(id));
  }
  // Must come before the first show: OnFirstShow forwards an event, and its PushInput reads the
  // edits back into the model, so unfilled edits would overwrite the model's starting texts.
  Render(true);
}

void PasswordWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

bool PasswordWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  // Escape arrives with notification code 0, which is BN_CLICKED, so it passes; edit notifications
  // such as EN_CHANGE stop here.
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_TForm4_sButton1:
      Forward([this] { model_.sButton1Click(); });
      return true;
    case IDC_TForm4_sButton2:
    case IDCANCEL:  // Escape and the close box
      Forward([this] { model_.sButton2Click(); });
      return true;
    // No model handler runs, so Enter neither submits nor closes.
    case IDOK:  // Enter: the window has no default button
      return true;
    default:
      return false;
  }
}

void PasswordWindow::PushInput() {
  PasswordDialogState& state = model_.MutableState();
  state.UserID.text = ReadEdit(*this, IDC_TForm4_UserID);
  state.Upassword.text = ReadEdit(*this, IDC_TForm4_Upassword);
  state.Upassword1.text = ReadEdit(*this, IDC_TForm4_Upassword1);
  state.Upassword2.text = ReadEdit(*this, IDC_TForm4_Upassword2);
}

void PasswordWindow::Render(bool withRequests) {
  const PasswordDialogState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  RenderLabel(*this, IDC_TForm4_sLabel1, state.sLabel1);
  RenderEdit(*this, IDC_TForm4_UserID, state.UserID);
  RenderLabel(*this, IDC_TForm4_sLabel2, state.sLabel2);
  RenderEdit(*this, IDC_TForm4_Upassword, state.Upassword);
  RenderLabel(*this, IDC_TForm4_sLabel3, state.sLabel3);
  RenderEdit(*this, IDC_TForm4_Upassword1, state.Upassword1);
  RenderLabel(*this, IDC_TForm4_sLabel4, state.sLabel4);
  RenderEdit(*this, IDC_TForm4_Upassword2, state.Upassword2);
  RenderButton(*this, IDC_TForm4_sButton1, state.sButton1);
  RenderButton(*this, IDC_TForm4_sButton2, state.sButton2);
  // Renders made while a handler is running stop here and leave the focus request for EndEvent.
  if (!withRequests) return;
  if (const auto field = focus_.Take(state.focus)) FocusControl(*this, ControlIdOf(*field));
}

}  // namespace dezor::win32ui
