#pragma once
// The account forms: registering a new account and changing the password of an
// existing one. Each submission checks the typed fields locally, stopping at the
// first problem, then posts the trimmed fields to the form's endpoint and turns
// the one-word answer into the message the window shows. The windows themselves
// only show the message in a warning box, move the focus and close on success.
//
// The forms go to RegisterUrl and PasswordChangeUrl, formed by an accepted
// login; before a login they go to the same paths on the service's account-form
// host. Neither form changes the session: a registration does not log in and a
// new password does not replace the one in use or the remembered one.
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/ports/RegistryPort.h"
#include "core/ports/SystemFactsPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"

namespace dezor {

inline constexpr char16_t kRegisterPath[] = u"/sysadmin/useradmin/user_self_new_savezelvo21.php";
inline constexpr char16_t kPasswordChangePath[] = u"/sysadmin/useradmin/mypass_savezelvo21.php";

// The registration window `TForm2`, its edit boxes as typed.
struct RegistrationForm {
  Text UserID;
  Text Upassword;
  Text Upassword2;
  Text User_True;
  Text User_Mobile;
  Text Email_Address;
  Text User_QQ;
  Text User_Address;
};

// The password window `TForm4`, its edit boxes as typed.
struct PasswordForm {
  Text UserID;
  Text Upassword;   // old password
  Text Upassword1;  // new password
  Text Upassword2;  // confirmation
};

// The edit box that gets the focus after a refused submission.
enum class AccountFormField { None, UserID, Upassword, Upassword1, Upassword2, User_True };

enum class RegistrationOutcome {
  Refused,             // a local check failed; nothing was sent
  RegistrationClosed,  // "1"
  NameTaken,           // "2"
  Registered,          // "ok": the window closes
  Failed,              // any other answer, an empty one or none
};

enum class PasswordChangeOutcome {
  Refused,           // a local check failed; nothing was sent
  WrongCredentials,  // "1"
  Changed,           // "ok": the window closes
  Failed,            // any other answer, an empty one or none
};

// Every outcome shows `message` in a warning box titled with the application
// title; `focus` names the edit box to focus (None: leave the focus alone).
template <typename Outcome>
struct AccountFormResult {
  Outcome outcome = Outcome::Refused;
  Text message;
  AccountFormField focus = AccountFormField::None;
};
using RegistrationResult = AccountFormResult<RegistrationOutcome>;
using PasswordChangeResult = AccountFormResult<PasswordChangeOutcome>;

// What the registration form tells the server about this computer.
struct MachineFacts {
  Text usersid;     // CurrentUserSid
  Text usermac;     // PrimaryAdapterMac
  Text userpcname;  // ComputerNameText
  Text userosname;  // WindowsProductName
};
MachineFacts ReadMachineFacts(RegistryPort& registry, SystemFactsPort& facts);

// True when `userName` is not empty and holds only A-Z, a-z and 0-9.
bool IsLettersAndDigits(TextView userName);

// The first failed local check of a form: its message and the box to focus.
struct AccountFormCheck {
  Text message;  // empty when every check passed
  AccountFormField focus = AccountFormField::None;
  bool Passed() const { return message.empty(); }
};

// The local checks of each form in their order, stopping at the first failure.
// Registration is refused while the VPN is connected (`vpnConnected`), before
// any field is looked at; a password change is allowed then.
AccountFormCheck CheckRegistrationForm(bool vpnConnected, const Localizer& localizer,
                                       const RegistrationForm& form);
AccountFormCheck CheckPasswordForm(const Localizer& localizer, const PasswordForm& form);

// Where each form goes: the session's address after a login, else
// "http://" + account-form host:port + path.
Text RegistrationTarget(const Session& session, const ServiceProfile& profile);
Text PasswordChangeTarget(const Session& session, const ServiceProfile& profile);

// The register button: the checks, then one POST with a 2000 ms read time-out of
// the eight trimmed fields and the machine facts (read only when the form goes
// out), and the answer.
RegistrationResult SubmitRegistration(HttpPort& http, RegistryPort& registry,
                                      SystemFactsPort& facts, const Session& session,
                                      const ServiceProfile& profile, const Localizer& localizer,
                                      const RegistrationForm& form, bool vpnConnected);

// The change button: the checks, then one POST of the four trimmed fields, and
// the answer.
PasswordChangeResult SubmitPasswordChange(HttpPort& http, const Session& session,
                                          const ServiceProfile& profile, const Localizer& localizer,
                                          const PasswordForm& form);

}  // namespace dezor
