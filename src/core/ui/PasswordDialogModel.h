#pragma once
// The password window (TForm4): the local checks, the form post and the answer
// box of a password change. A change neither touches the password in use nor
// the remembered one.
#include "core/protocol/AccountForms.h"
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"

namespace dezor {

struct PasswordDialogState {
  Text caption{u"修改密码"};
  Label sLabel1{u"用户名:"};
  Edit UserID;
  Label sLabel2{u"旧密码:"};
  Edit Upassword;  // shown masked
  Label sLabel3{u"新密码:"};
  Edit Upassword1;  // shown masked
  Label sLabel4{u"确认密码:"};
  Edit Upassword2;  // shown masked
  Button sButton1{u"修  改"};
  Button sButton2{u"取  消"};

  FocusRequest<AccountFormField> focus;
  bool closeRequested = false;
};

class PasswordDialogModel {
 public:
  explicit PasswordDialogModel(ClientContext& context) : context_(context) {}

  const PasswordDialogState& State() const { return state_; }
  PasswordDialogState& MutableState() { return state_; }

  void FormShow();
  void sButton1Click();  // change
  void sButton2Click();  // cancel

 private:
  ClientContext& context_;
  PasswordDialogState state_;
};

}  // namespace dezor
