#pragma once
// The registration window (TForm2): the local checks, the form post and the
// answer box of a new account. A successful registration closes the window and
// logs nobody in.
#include "core/protocol/AccountForms.h"
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"
#include "core/vpn/ConnectionStatus.h"

namespace dezor {

struct RegistrationDialogState {
  Text caption{u"帐户注册"};
  Label sLabel1{u"用户名:"};
  Edit UserID;
  Label sLabel2{u"密码:"};
  Edit Upassword;  // shown masked
  Label sLabel3{u"确认密码:"};
  Edit Upassword2;  // shown masked
  Label sLabel4{u"姓名:"};
  Edit User_True;
  Label sLabel5{u"电话:"};
  Edit User_Mobile;
  Label sLabel6{u"邮箱:"};
  Edit Email_Address;
  Label sLabel8{u"QQ:"};
  Edit User_QQ;
  Label sLabel7{u"地址："};
  Edit User_Address;
  Label sLabel9{u"联系信息至少要填写一项", true, true, kRed};
  Button submitButton{u"注  册"};
  Button cancelButton{u"取  消"};

  FocusRequest<AccountFormField> focus;
  bool closeRequested = false;
};

class RegistrationDialogModel {
 public:
  // `connection` refuses a registration while connected.
  RegistrationDialogModel(ClientContext& context, const ConnectionStatus& connection)
      : context_(context), connection_(connection) {}

  const RegistrationDialogState& State() const { return state_; }
  RegistrationDialogState& MutableState() { return state_; }

  void FormShow();
  void Submit();
  void Cancel();

 private:
  ClientContext& context_;
  const ConnectionStatus& connection_;
  RegistrationDialogState state_;
};

}  // namespace dezor
