/*
 * Carries the login dialog's input to its model and the model's state back to the controls. Button
 * clicks, a new language and a double click on the language box run a model handler through
 * ForwardTo, while typing and the password check box only update the state. Render writes the
 * state out, and the banner and focus follow only when requests are asked for.
 */
#include "win32ui/LoginWindow.h"

#include "win32ui/MaskedEdit.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// Maps the model's focus target to a dialog control; a value outside the enumeration gives 0.
int ControlIdOf(LoginWindowControl control) {
  switch (control) {
    case LoginWindowControl::edt_user:
      return IDC_edt_user;
    case LoginWindowControl::edt_pass:
      return IDC_edt_pass;
  }
  return 0;
}

}  // namespace

LoginWindow::LoginWindow(ClientContext& context, MainWindowModel& mainWindow)
    : model_(context, mainWindow), banner_(context) {}

void LoginWindow::RunModal(HINSTANCE module, HWND owner) { ShowModal(module, IDD_LOGIN, owner); }

std::vector<int> LoginWindow::BoldControls() const { return {IDC_btn_login, IDC_btn_exit}; }

void LoginWindow::OnInitDialog() {
  banner_.Create(Handle(), IDC_wb1);
  ShowMaskedWithAsterisks(Item(IDC_edt_pass));
  // The callback captures this window, and OnDestroy detaches it again.
  languageDoubleClick_.Attach(Item(IDC_lang), [this] { ForwardTo(&LoginWindowModel::langDblClick); });
  // The controls still show the template: nothing typed to push yet.
  model_.FormCreate();
  // Has to follow FormCreate before any event is forwarded: PushInput reads the controls, and
  // would otherwise overwrite the model's fresh state with the template's contents.
  Render(true);
}

void LoginWindow::OnDestroy() { languageDoubleClick_.Detach(); }

// The banner sits over a placeholder control, so it has to be fitted again after the dialog has
// changed scale.
void LoginWindow::OnDpiChanged(UINT /*dpi*/) { banner_.FollowPlaceholder(); }

// Notifications of the controls listed here count as handled even when their code is not acted on,
// such as an edit box gaining focus.
bool LoginWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  switch (controlId) {
    case IDC_btn_login:  // also Enter anywhere in the window: the default button
      if (notifyCode == BN_CLICKED) ForwardTo(&LoginWindowModel::btn_loginClick);
      return true;
    case IDC_btn_exit:  // also Escape and the close box
      if (notifyCode == BN_CLICKED) ForwardTo(&LoginWindowModel::btn_exitClick);
      return true;
    case IDC_frmlogin_sButton1:
      if (notifyCode == BN_CLICKED) ForwardTo(&LoginWindowModel::sButton1Click);
      return true;
    case IDC_frmlogin_sButton2:
      if (notifyCode == BN_CLICKED) ForwardTo(&LoginWindowModel::sButton2Click);
      return true;
    case IDC_lang:
      // The model already has the new choice when langChange runs, because the input is pushed
      // first.
      if (notifyCode == CBN_SELCHANGE) ForwardTo(&LoginWindowModel::langChange);
      return true;
    case IDC_edt_user:
      // Stored directly, without a handler or a render, so typing does not trigger an update of
      // the whole dialog.
      if (notifyCode == EN_CHANGE) model_.MutableState().edt_user.text = ReadEdit(*this, controlId);
      return true;
    case IDC_edt_pass:
      if (notifyCode == EN_CHANGE) model_.MutableState().edt_pass.text = ReadEdit(*this, controlId);
      return true;
    case IDC_chkpass:
      if (notifyCode == BN_CLICKED) model_.MutableState().chkpass.checked = ReadChecked(*this, controlId);
      return true;
    // The chkstatus box also ends up here; its state reaches the model through PushInput.
    default:
      return false;
  }
}

void LoginWindow::OnFirstShow() { ForwardTo(&LoginWindowModel::FormShow); }

// A control the user can change has to be read here, or the render after an event would put the
// model's older value back over the user's.
void LoginWindow::PushInput() {
  LoginWindowState& state = model_.MutableState();
  state.edt_user.text = ReadEdit(*this, IDC_edt_user);
  state.edt_pass.text = ReadEdit(*this, IDC_edt_pass);
  state.chkpass.checked = ReadChecked(*this, IDC_chkpass);
  state.chkstatus.checked = ReadChecked(*this, IDC_chkstatus);
  state.lang.selected = ReadComboSelection(*this, IDC_lang);
}

void LoginWindow::Render(bool withRequests) {
  const LoginWindowState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  RenderLabel(*this, IDC_sGroupBox1, state.sGroupBox1);
  RenderLabel(*this, IDC_frmlogin_sLabel1, state.sLabel1);
  RenderEdit(*this, IDC_edt_user, state.edt_user);
  RenderLabel(*this, IDC_frmlogin_sLabel2, state.sLabel2);
  RenderEdit(*this, IDC_edt_pass, state.edt_pass);
  RenderLabel(*this, IDC_frmlogin_sLabel3, state.sLabel3);
  RenderComboBox(*this, IDC_lang, state.lang);
  RenderCheckBox(*this, IDC_chkpass, state.chkpass);
  RenderCheckBox(*this, IDC_chkstatus, state.chkstatus);
  RenderButton(*this, IDC_frmlogin_sButton1, state.sButton1);
  RenderButton(*this, IDC_frmlogin_sButton2, state.sButton2);
  RenderButton(*this, IDC_frmlogin_sButton3, state.sButton3);
  RenderButton(*this, IDC_frmlogin_sButton4, state.sButton4);
  RenderButton(*this, IDC_frmlogin_Button1, state.Button1);
  RenderButton(*this, IDC_btn_login, state.btn_login);
  RenderButton(*this, IDC_btn_exit, state.btn_exit);
  RenderLabel(*this, IDC_Label3, state.Label3);
  // A render without requests stops at the controls; the banner and a pending focus change wait
  // for the next full one.
  if (!withRequests) return;
  banner_.Render(state.wb1);
  // The tracker yields a target only when there is a request to carry out, so other renders leave
  // the user's focus alone.
  if (const auto target = focus_.Take(state.focus)) FocusControl(*this, ControlIdOf(*target));
}

}  // namespace dezor::win32ui
