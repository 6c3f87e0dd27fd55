#pragma once
// The login window (Tfrmlogin): renders a LoginWindowModel into the IDD_LOGIN
// dialog and forwards the user's actions to it.
//
// The typed texts, the check boxes and the language selection are pushed into
// the model before each event (ModelDialog), and each edit box and check box
// also as it changes, so a render while the login request runs keeps them.
// The login button is the dialog's default button (Enter in the edit boxes)
// and the exit button its cancel button (Escape, the close box).
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowModel.h"
#include "win32ui/ComboDoubleClick.h"
#include "win32ui/ControlRender.h"
#include "win32ui/DialogBrowser.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class LoginWindow : public ModelDialog {
 public:
  LoginWindow(ClientContext& context, MainWindowModel& mainWindow);

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const LoginWindowState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  void OnDpiChanged(UINT dpi) override;
  void OnDestroy() override;
  std::vector<int> BoldControls() const override;
  void PushInput() override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  using Handler = void (LoginWindowModel::*)();

  void ForwardTo(Handler handler) {
    Forward([this, handler] { (model_.*handler)(); });
  }

  LoginWindowModel model_;
  DialogBrowser banner_;
  FocusTracker<LoginWindowControl> focus_;
  ComboDoubleClick languageDoubleClick_;
};

}  // namespace dezor::win32ui
