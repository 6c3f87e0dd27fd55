/*
 * Checks the typed login, derives the digests, sends the usercheck request and turns its answer
 * into session state and label texts. CheckLoginInput looks at the texts as typed, while
 * SetCredentialDigests and SendUsercheck each trim them for themselves. The digests enter the
 * session before the server has judged the login; the user's identity and the web addresses follow
 * only on acceptance. The list downloads need ListViewToken from the one step and UserName from
 * the other, so both must run before them.
 */
#include "core/protocol/LoginExchange.h"

#include "core/base/TextTrim.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/EndpointVariant.h"
#include "core/protocol/FormPost.h"

namespace dezor {

namespace {

inline constexpr std::uint32_t kUsercheckTimeoutMs = 2000;

Text WebAddress(const Session& session, TextView path) {
  Text url = u"http://";
  url.append(session.ControlServerAddress);
  url.append(path);
  return url;
}

// The status words must match whole and in case; any other non-empty text counts as account
// information and so as acceptance.
UsercheckStatus StatusOf(TextView answer) {
  if (answer.empty()) return UsercheckStatus::NoAnswer;
  if (answer == u"error") return UsercheckStatus::WrongCredentials;
  if (answer == u"expire") return UsercheckStatus::Expired;
  if (answer == u"useup") return UsercheckStatus::UsedUp;
  return UsercheckStatus::Accepted;
}

// A null result stands for acceptance, and SendUsercheck relies on that to decide whether to go
// on.
const MessageTexts* RejectionMessage(UsercheckStatus status) {
  switch (status) {
    case UsercheckStatus::NoAnswer: return &kServerBusyMessage;
    case UsercheckStatus::WrongCredentials: return &kWrongCredentialsMessage;
    case UsercheckStatus::Expired: return &kExpiredMessage;
    case UsercheckStatus::UsedUp: return &kUsedUpMessage;
    case UsercheckStatus::Accepted: break;
  }
  return nullptr;
}

}  // namespace

LoginInputCheck CheckLoginInput(const LoginForm& form, const Localizer& localizer) {
  LoginInputCheck check;
  // The user name is tested first, so when both texts are empty only the name is reported.
  if (form.userName.empty()) {
    check.problem = LoginInputProblem::EmptyUserName;
    check.message = kEmptyUserNameMessage.In(localizer);
  } else if (form.password.empty()) {
    check.problem = LoginInputProblem::EmptyPassword;
    check.message = kEmptyPasswordMessage.In(localizer);
  }
  return check;
}

void SetCredentialDigests(Session& session, const ServiceProfile& profile, const LoginForm& form) {
  const Text user = Trim(form.userName);
  const Text password = Trim(form.password);
  session.UserDigest = UserDigestFor(profile, user);
  session.PasswordDigest = PasswordDigestFor(profile, password);
  session.ListViewToken = ListViewTokenFor(user, password);
}

void FormWebAddresses(Session& session) {
  session.PasswordChangeUrl = WebAddress(session, u"/sysadmin/useradmin/mypass_savezelvo21.php");
  session.RegisterUrl = WebAddress(session, u"/sysadmin/useradmin/user_self_new_savezelvo21.php");
  session.RechargeUrl = WebAddress(session, u"/sysadmin/useradmin/reckon_new_savezelvo21.php");
  session.HelpUrl = WebAddress(session, u"/rtclient/help.htm");
  session.FaqUrl = WebAddress(session, u"/rtclient/qa.htm");
  session.UserNoticeUrl = WebAddress(session, u"/rtclient/user.htm");
  session.NewsUrl = WebAddress(session, u"/rtclient/gg.htm");
}

UsercheckResult SendUsercheck(HttpPort& http, Session& session, const Localizer& localizer,
                              SettingsStore& settings, const LoginForm& form) {
  const Text user = Trim(form.userName);
  const Text password = Trim(form.password);
  const ControlPost post{EndpointForLanguage(kUsercheckPath, session.UiLanguage),
                         {{"UserID", user}, {"Upassword", password}},
                         kUsercheckTimeoutMs};
  // May switch ControlServerAddress to the fallback, whatever the answer then says. The web
  // addresses are therefore formed after this call, so that they point at the server that
  // answered.
  const PostAnswer answer = PostToControlServer(http, session, post);
  // Folds a missing answer into an empty body, which StatusOf reports as NoAnswer in both cases.
  const Text body = answer.value_or(Text());

  UsercheckResult result;
  result.status = StatusOf(body);
  if (const MessageTexts* rejection = RejectionMessage(result.status)) {
    result.message = rejection->In(localizer);
    return result;
  }

  session.LoggedIn = true;
  FormWebAddresses(session);
  session.UserName = user;
  session.UserPassword = password;
  session.AccountInfoText = body;

  result.userLabel = kUserNamePrefix.In(localizer) + session.UserName + u"  " + body;
  result.statusLabel = kNotConnectedStatus.In(localizer);
  result.localIpLabel = kLocalIpPrefix.In(localizer) + session.UserPeerIp;

  LoginValuesToSave values;
  values.savePassword = form.rememberPassword;
  values.saveAutoDial = form.autoDial;
  values.languageIndex = form.languageIndex;
  // The texts are saved as typed, not trimmed, and only when remembering was chosen. Otherwise
  // both stay at their defaults, while the two flags and the language are still saved.
  if (form.rememberPassword) {
    values.userName = form.userName;
    values.password = form.password;
  }
  result.loginValuesSaved = settings.SaveLoginValues(values);
  return result;
}

}  // namespace dezor
