#pragma once
// The login window (Tfrmlogin): renders a LoginWindowModel into the IDD_LOGIN
// dialog and forwards the user's actions to it.
//
// Before each forwarded event the typed texts, the check boxes and the
// language selection are pushed into the model; afterwards every control is
// rendered from the model's state and the window closes when the model asks.
// The login button is the dialog's default button (Enter in the edit boxes)
// and the exit button its cancel button (Escape, the close box).
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowModel.h"
#include "win32ui/ControlRender.h"
#include "win32ui/DialogBrowser.h"
#include "win32ui/DialogWindow.h"

namespace dezor::win32ui {

class LoginWindow : public DialogWindow {
 public:
  LoginWindow(ClientContext& context, MainWindowModel& mainWindow);

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const LoginWindowState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(UINT dpi) override;
  void OnDestroy() override;
  std::vector<int> BoldControls() const override;

 private:
  using Handler = void (LoginWindowModel::*)();

  static LRESULT CALLBACK LanguageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR subclassId, DWORD_PTR self);
  // Pushes the user's input, runs `handler`, renders, and closes when asked.
  void Forward(Handler handler);
  void PushInput();
  // Every control from the model; `withRequests` also carries out the
  // one-shot requests (focus, navigation).
  void Render(bool withRequests);

  LoginWindowModel model_;
  DialogBrowser banner_;
  FocusTracker<LoginWindowControl> focus_;
  bool shown_ = false;
};

}  // namespace dezor::win32ui
