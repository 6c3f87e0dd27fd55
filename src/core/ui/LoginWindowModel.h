#pragma once
// The login window (Tfrmlogin): the remembered login and language at creation,
// the banner, the language box, and the login handler that runs the input
// checks, discovery and the version gate, the usercheck and, once accepted,
// the list downloads, handing the status strip, captions and route types to
// the main window.
//
// The window class pushes the typed texts, the check box and the language
// selection into MutableState() before forwarding an event, and re-renders
// from State() afterwards. It closes when `closeRequested` is set; whether a
// login was accepted is the session's LoggedIn.
#include "core/protocol/LoginExchange.h"
#include "core/ui/ClientContext.h"
#include "core/ui/LoginWindowState.h"
#include "core/ui/MainWindowModel.h"

namespace dezor {

class LoginWindowModel {
 public:
  LoginWindowModel(ClientContext& context, MainWindowModel& mainWindow);
  LoginWindowModel(const LoginWindowModel&) = delete;
  LoginWindowModel& operator=(const LoginWindowModel&) = delete;

  const LoginWindowState& State() const { return state_; }
  LoginWindowState& MutableState() { return state_; }

  void FormCreate();
  void FormShow();
  void btn_loginClick();
  // A key typed in `edt_user` or `edt_pass`; Enter logs in.
  void EditKeyPress(char16_t key);
  void btn_exitClick();
  void sButton1Click();  // registration dialog
  void sButton2Click();  // purchase page
  void langChange();
  void langDblClick();

 private:
  LoginForm FormFromControls() const;
  // Discovery and the version gate; false when the attempt ends there.
  bool DiscoverService();
  void SendLogin(const LoginForm& form);
  void ShowStatus(Text text);
  void RequestFocus(LoginWindowControl control) { state_.focus.Request(control); }

  ClientContext& context_;
  MainWindowModel& mainWindow_;
  LoginWindowState state_;
};

}  // namespace dezor
