/*
 * Carries a typed account form from its edit boxes to the server and back to one localized
 * message. A submission runs the form's local checks, and the first failure becomes the result
 * without a request. Otherwise the trimmed fields are posted to the address from the session or,
 * when that is empty, to one built from the service profile, and the answer word picks outcome and
 * message. Both forms share the user name check, the target rule and the posting helper. The
 * session is only read, so a submission leaves nothing behind in it.
 */
#include "core/protocol/AccountForms.h"

#include <cstddef>
#include <utility>

#include "core/base/TextTrim.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/FormPost.h"
#include "core/protocol/HttpClientDefaults.h"
#include "core/protocol/SystemFacts.h"

namespace dezor {

namespace {

// Counted in characters as CharacterCount sees them, after trimming. It applies to newly chosen
// passwords, not to the old one in the password form.
constexpr std::size_t kMinPasswordLength = 6;

// Local checks.
constexpr MessageTexts kDisconnectFirstMessage{u"请您断开连接后进行操作",
                                               u"Please disconnect before you operate"};
constexpr MessageTexts kNoUserNameMessage{u"用户名不能为空", u"The user name cannot be empty"};
constexpr MessageTexts kUserNameCharactersMessage{
    u"用户名只能为字母和数字或两者的组合",
    u"User name can only be letters and numbers or a combination of the two"};
constexpr MessageTexts kShortPasswordMessage{u"密码至少6位", u"Need at least 6"};
constexpr MessageTexts kNoOldPasswordMessage{u"旧密码不能为空", u"Password cannot be empty"};
constexpr MessageTexts kShortNewPasswordMessage{u"新密码至少6位", u"Need at least 6"};
constexpr MessageTexts kNoConfirmationMessage{u"确认密码不能为空",
                                              u"Confirm Password can not be empty"};
constexpr MessageTexts kPasswordsDifferMessage{u"输入的二次密码不一致",
                                               u"The two input password do not match"};
constexpr MessageTexts kNoContactMessage{u"联系信息至少要填写一项",
                                         u"The above 4 at least need to fill in 1"};

// Registration answers.
constexpr MessageTexts kRegistrationClosedMessage{
    u"已经停止注册功能，请联系客服",
    u"Has stopped registration function, please contact customer service"};
constexpr MessageTexts kNameTakenMessage{u"用户名已经存在，请重新输入用户名",
                                         u"User name already exists, please re-enter a new name"};
constexpr MessageTexts kRegisteredMessage{u"注册成功", u"Successfully registered"};
constexpr MessageTexts kRegistrationFailedMessage{u"注册失败，请再试",
                                                  u"Registration failed, please try again"};

// Password change answers.
constexpr MessageTexts kWrongUserOrPasswordMessage{
    u"用户名或密码不对，请核对后再试",
    u"The user name or password is incorrect, please check and try again"};
constexpr MessageTexts kPasswordChangedMessage{u"修改成功", u"Successfully updated"};
constexpr MessageTexts kPasswordChangeFailedMessage{u"修改失败，请稍后再试",
                                                    u"update failed, please try again later"};

// Characters as the user sees them: a surrogate pair counts once.
std::size_t CharacterCount(TextView text) {
  // Skips the second half of a surrogate pair (0xDC00 to 0xDFFF) and counts every other unit. The
  // pair 0xD83D 0xDE00 therefore adds 1, so six such characters meet the minimum of 6 although
  // they take twelve units.
  std::size_t count = 0;
  for (const char16_t unit : text) {
    if (unit < 0xDC00 || unit > 0xDFFF) ++count;
  }
  return count;
}

// The message must not be empty in the chosen language: AccountFormCheck::Passed tests only the
// message, so an empty one would let the form through.
AccountFormCheck Refuse(const Localizer& localizer, const MessageTexts& message,
                        AccountFormField focus) {
  return {message.In(localizer), focus};
}

// The user name checks both forms share, on the trimmed name.
AccountFormCheck CheckUserName(const Localizer& localizer, TextView typedName) {
  const Text name = Trim(typedName);
  // Tested before the character rule, which refuses an empty name too, so that a blank box gets
  // its own message.
  if (name.empty()) return Refuse(localizer, kNoUserNameMessage, AccountFormField::UserID);
  if (!IsLettersAndDigits(name)) {
    return Refuse(localizer, kUserNameCharactersMessage, AccountFormField::UserID);
  }
  return {};
}

// Leaves the outcome at its default, which is Refused for both result types. The message is moved
// out of the check, so the caller must not use the check afterwards.
template <typename Result>
Result Refused(AccountFormCheck check) {
  Result result;
  result.message = std::move(check.message);
  result.focus = check.focus;
  return result;
}

Text FormTarget(TextView sessionUrl, const ServiceProfile& profile, TextView path) {
  // The session's address is complete and used as it stands; `path` is added only to the address
  // built from the profile.
  if (!sessionUrl.empty()) return Text(sessionUrl);
  Text url = u"http://";
  url.append(HostAndPort(profile.AccountFormHost, profile.AccountFormPort));
  url.append(path);
  return url;
}

// The whole body of the answer; a failed request leaves it empty.
Text PostAccountForm(HttpPort& http, TextView url, const FormFields& fields) {
  // A failed request thus looks like an empty body, which matches no answer word and ends in the
  // Failed outcome.
  return PostForm(http, url, fields, kFormPostTimeoutMs).value_or(Text());
}

}  // namespace

MachineFacts ReadMachineFacts(RegistryPort& registry, SystemFactsPort& facts) {
  MachineFacts machine;
  machine.usersid = facts.CurrentUserSid();
  machine.usermac = PrimaryAdapterMac(facts);
  machine.userpcname = facts.ComputerNameText();
  machine.userosname = WindowsProductName(registry, facts);
  return machine;
}

bool IsLettersAndDigits(TextView userName) {
  // Needed because the loop below would accept an empty name, having found no wrong character in
  // it.
  if (userName.empty()) return false;
  for (const char16_t c : userName) {
    // Plain ASCII ranges, independent of the locale: accented letters, Chinese characters and
    // full-width digits are refused.
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool digit = c >= u'0' && c <= u'9';
    if (!letter && !digit) return false;
  }
  return true;
}

AccountFormCheck CheckRegistrationForm(bool vpnConnected, const Localizer& localizer,
                                       const RegistrationForm& form) {
  if (vpnConnected) {
    return Refuse(localizer, kDisconnectFirstMessage, AccountFormField::None);
  }
  // The failed check is passed on unchanged, with its message and focus; a passed one goes out of
  // scope and the next check runs.
  if (AccountFormCheck name = CheckUserName(localizer, form.UserID); !name.Passed()) return name;
  // Blanks around the password don't help to reach the minimum: " abc12 " trims to five characters
  // and is refused.
  if (CharacterCount(Trim(form.Upassword)) < kMinPasswordLength) {
    return Refuse(localizer, kShortPasswordMessage, AccountFormField::Upassword);
  }
  if (Trim(form.Upassword2).empty()) {
    return Refuse(localizer, kNoConfirmationMessage, AccountFormField::Upassword2);
  }
  // As typed: blanks the sending trims away still count here.
  if (form.Upassword != form.Upassword2) {
    // The focus goes to the first password box, not to the confirmation. "abc123" and "abc123 "
    // differ here, although both would be sent as "abc123".
    return Refuse(localizer, kPasswordsDifferMessage, AccountFormField::Upassword);
  }
  // One filled box is enough, whichever it is, and its content is not checked further. A box
  // holding only blanks counts as empty.
  const bool noContact = Trim(form.User_True).empty() && Trim(form.User_Mobile).empty() &&
                         Trim(form.Email_Address).empty() && Trim(form.User_QQ).empty() &&
                         Trim(form.User_Address).empty();
  if (noContact) {
    // The first contact box takes the focus, where the user has to type next.
    return Refuse(localizer, kNoContactMessage, AccountFormField::User_True);
  }
  return {};
}

AccountFormCheck CheckPasswordForm(const Localizer& localizer, const PasswordForm& form) {
  if (AccountFormCheck name = CheckUserName(localizer, form.UserID); !name.Passed()) return name;
  // The old password only has to be present. Its length is not checked, so a short existing
  // password can still be replaced.
  if (Trim(form.Upassword).empty()) {
    return Refuse(localizer, kNoOldPasswordMessage, AccountFormField::Upassword);
  }
  if (CharacterCount(Trim(form.Upassword1)) < kMinPasswordLength) {
    return Refuse(localizer, kShortNewPasswordMessage, AccountFormField::Upassword1);
  }
  if (Trim(form.Upassword2).empty()) {
    return Refuse(localizer, kNoConfirmationMessage, AccountFormField::Upassword2);
  }
  // Compares new password and confirmation as typed, blanks included. The new password is not
  // compared with the old one.
  if (form.Upassword1 != form.Upassword2) {
    return Refuse(localizer, kPasswordsDifferMessage, AccountFormField::Upassword1);
  }
  return {};
}

Text RegistrationTarget(const Session& session, const ServiceProfile& profile) {
  return FormTarget(session.RegisterUrl, profile, kRegisterPath);
}

Text PasswordChangeTarget(const Session& session, const ServiceProfile& profile) {
  return FormTarget(session.PasswordChangeUrl, profile, kPasswordChangePath);
}

// The checks come first, so a refused form reads no machine facts and sends nothing. Everything
// after them works on the same `form`, which is trimmed only while the fields are built; the
// caller's copy stays as typed.
RegistrationResult SubmitRegistration(HttpPort& http, RegistryPort& registry,
                                      SystemFactsPort& facts, const Session& session,
                                      const ServiceProfile& profile, const Localizer& localizer,
                                      const RegistrationForm& form, bool vpnConnected) {
  AccountFormCheck check = CheckRegistrationForm(vpnConnected, localizer, form);
  if (!check.Passed()) return Refused<RegistrationResult>(std::move(check));

  const MachineFacts machine = ReadMachineFacts(registry, facts);
  // The keys are the names the server receives, so renaming a struct member must not change them.
  // Contact boxes left blank are sent as empty values rather than left out.
  const FormFields fields{
      {"UserID", Trim(form.UserID)},
      {"Upassword", Trim(form.Upassword)},
      {"Upassword2", Trim(form.Upassword2)},
      {"User_True", Trim(form.User_True)},
      {"User_Mobile", Trim(form.User_Mobile)},
      {"Email_Address", Trim(form.Email_Address)},
      {"User_QQ", Trim(form.User_QQ)},
      {"User_Address", Trim(form.User_Address)},
      {"usersid", machine.usersid},
      {"usermac", machine.usermac},
      {"userpcname", machine.userpcname},
      {"userosname", machine.userosname},
  };
  const Text answer = PostAccountForm(http, RegistrationTarget(session, profile), fields);

  RegistrationResult result;
  // Failure is the starting point, and only a known answer replaces it. The comparison is exact
  // and the body is not trimmed, so "OK" or "ok" followed by a line break stays Failed. A new
  // answer word needs both an outcome and a message here.
  const MessageTexts* message = &kRegistrationFailedMessage;
  result.outcome = RegistrationOutcome::Failed;
  if (answer == u"1") {
    result.outcome = RegistrationOutcome::RegistrationClosed;
    message = &kRegistrationClosedMessage;
  } else if (answer == u"2") {
    result.outcome = RegistrationOutcome::NameTaken;
    message = &kNameTakenMessage;
  } else if (answer == u"ok") {
    result.outcome = RegistrationOutcome::Registered;
    message = &kRegisteredMessage;
  }
  result.message = message->In(localizer);
  return result;
}

PasswordChangeResult SubmitPasswordChange(HttpPort& http, const Session& session,
                                          const ServiceProfile& profile, const Localizer& localizer,
                                          const PasswordForm& form) {
  // Unlike the registration, this takes no connection state and reads no machine facts, so it
  // needs neither the registry nor the system facts port.
  AccountFormCheck check = CheckPasswordForm(localizer, form);
  if (!check.Passed()) return Refused<PasswordChangeResult>(std::move(check));

  const FormFields fields{
      {"UserID", Trim(form.UserID)},
      {"Upassword", Trim(form.Upassword)},
      {"Upassword1", Trim(form.Upassword1)},
      {"Upassword2", Trim(form.Upassword2)},
  };
  const Text answer = PostAccountForm(http, PasswordChangeTarget(session, profile), fields);

  PasswordChangeResult result;
  const MessageTexts* message = &kPasswordChangeFailedMessage;
  result.outcome = PasswordChangeOutcome::Failed;
  // The answer words belong to each form: "1" means wrong credentials here but closed registration
  // in SubmitRegistration, and "2" has no meaning here and stays Failed.
  if (answer == u"1") {
    result.outcome = PasswordChangeOutcome::WrongCredentials;
    message = &kWrongUserOrPasswordMessage;
  } else if (answer == u"ok") {
    result.outcome = PasswordChangeOutcome::Changed;
    message = &kPasswordChangedMessage;
  }
  result.message = message->In(localizer);
  return result;
}

}  // namespace dezor
