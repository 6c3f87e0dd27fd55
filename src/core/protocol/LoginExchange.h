#pragma once
// The login exchange: the input checks, the credential digests, the usercheck
// request and what an accepted login sets (session identity, web addresses,
// the main window's status strip and the remembered-login values). Discovery
// and the version gate run between the digests and the request; the line and
// route lists are downloaded after an accepted login.
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsStore.h"

namespace dezor {

inline constexpr char kUsercheckPath[] = "/sysadmin/useradmin/usercheckzelvo21.php";

// The login window's inputs as the user left them.
struct LoginForm {
  Text userName;  // `edt_user` as typed
  Text password;  // `edt_pass` as typed
  bool rememberPassword = false;  // `chkpass`
  bool autoDial = false;          // `chkstatus`
  int languageIndex = 0;          // index of `lang`
};

enum class LoginInputProblem { None, EmptyUserName, EmptyPassword };

struct LoginInputCheck {
  LoginInputProblem problem = LoginInputProblem::None;
  Text message;  // for a warning box; the offending edit gets the focus
};

// The texts as typed must not be empty; a text of spaces passes.
LoginInputCheck CheckLoginInput(const LoginForm& form, const Localizer& localizer);

// UserDigest, PasswordDigest and ListViewToken from the trimmed texts.
void SetCredentialDigests(Session& session, const ServiceProfile& profile, const LoginForm& form);

enum class UsercheckStatus {
  NoAnswer,          // neither address answered, or the answer was empty
  WrongCredentials,  // "error"
  Expired,           // "expire"
  UsedUp,            // "useup"
  Accepted,          // any other text: the account information
};

struct UsercheckResult {
  UsercheckStatus status = UsercheckStatus::NoAnswer;
  // Rejections: the message to show. For NoAnswer the status line is hidden;
  // for the three status words it also shows the message.
  Text message;

  // Accepted: the main window's status strip.
  Text userLabel;     // "用户名：" + UserName + two spaces + the account text
  Text statusLabel;   // "未连接"
  Text localIpLabel;  // "本地IP为：" + UserPeerIp
  // Accepted: whether the remembered-login values were written (a registry
  // failure never stops the login).
  bool loginValuesSaved = false;
};

// POSTs "UserID" and "Upassword" (trimmed) to the usercheck endpoint of the
// session's language, with the fallback retry, and interprets the answer. Only
// an accepted answer changes the session: LoggedIn, UserName, UserPassword,
// AccountInfoText and the web addresses; then the remembered-login values are
// written through `settings`.
UsercheckResult SendUsercheck(HttpPort& http, Session& session, const Localizer& localizer,
                              SettingsStore& settings, const LoginForm& form);

// The web addresses on the control server, formed from ControlServerAddress.
void FormWebAddresses(Session& session);

}  // namespace dezor
