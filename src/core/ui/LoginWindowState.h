#pragma once
// The controls of the login window (Tfrmlogin) with their design state.
#include <optional>

#include "core/l10n/LanguageChoice.h"
#include "core/ui/ControlState.h"

namespace dezor {

enum class LoginWindowControl { edt_user, edt_pass };

struct LoginWindowState {
  Text caption;  // the application title
  Browser wb1;   // banner

  Label sGroupBox1{u"登陆"};
  Label sLabel1{u"用户名:"};
  Edit edt_user;
  Label sLabel2{u"密  码:"};
  Edit edt_pass;  // shown masked
  Label sLabel3{u"语  言:"};
  ComboBox lang{{Text(kLanguageBoxItems[0]), Text(kLanguageBoxItems[1]),
                 Text(kLanguageBoxItems[2])},
                0};
  CheckBox chkpass{u"记住密码"};
  CheckBox chkstatus{u"断线重拨", false, false};  // hidden

  Button sButton1{u"注册用户"};
  Button sButton2{u"充值续费"};
  Button sButton3{u"官方网站", false};  // hidden
  Button sButton4{u"联系客服", false};  // hidden
  Button Button1{u"Button1", false};    // hidden
  Button btn_login{u"登  陆"};
  Button btn_exit{u"关  闭"};

  // Status line in the bottom panel.
  Label Label3{u"欢迎使用Dezor v2.1", true, true, kRed};

  FocusRequest<LoginWindowControl> focus;
  // The window is to close; the session's LoggedIn tells whether a login was accepted.
  bool closeRequested = false;
};

}  // namespace dezor
