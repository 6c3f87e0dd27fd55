// The control server's answers about the account: the login's account check
// (usercheck), the periodic account check (datecheck, with its expiry
// reminder in every interface language) and the answers to the registration
// and password-change forms.
#include "FuzzSupport.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountCheck.h"
#include "core/protocol/AccountForms.h"
#include "core/protocol/LoginExchange.h"
#include "core/settings/SettingsStore.h"
#include "platform/sim/ScriptedHttp.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystemFacts.h"

namespace {

using namespace dezor;

// Compares the whole answer exactly, so "expired" or "Expire" is not a status word and must be
// treated as ordinary account text.
bool IsStatusWord(TextView answer) {
  return answer == u"expire" || answer == u"useup" || answer == u"error";
}

// One answer, then nothing: a request that finds the answer empty or failed
// goes to the fallback, which fails.
sim::ScriptedHttp Answering(TextView answer) {
  sim::ScriptedHttp http;
  http.Enqueue(sim::ScriptedHttp::Body(Text(answer)));
  return http;
}

// Leaves its traces in the caller's session, including the server address that the later exchanges
// of the same run use. The registry and data protection are new for each call, so no saved login
// carries over.
void Usercheck(TextView answer, Session& session, const Localizer& localizer) {
  session.ControlServerAddress = u"127.0.0.1:8080";
  sim::SimRegistry registry;
  sim::SimDataProtection protection;
  SettingsStore settings(registry, protection);
  const LoginForm form{u"demo", u"demo123", true, false, 1};
  sim::ScriptedHttp http = Answering(answer);
  const UsercheckResult result = SendUsercheck(http, session, localizer, settings, form);
  if (answer.empty()) {
    FUZZ_ASSERT(result.status == UsercheckStatus::NoAnswer && !session.LoggedIn);
  } else if (IsStatusWord(answer)) {
    // For these words only a refusal with some message is required; which status each one maps to
    // is left open.
    FUZZ_ASSERT(result.status != UsercheckStatus::Accepted && !result.message.empty());
  } else {
    // Everything else must be accepted, even random text: the answer "abc" has to end up unchanged
    // in AccountInfoText and at the end of the user label.
    FUZZ_ASSERT(result.status == UsercheckStatus::Accepted && result.loginValuesSaved);
    FUZZ_ASSERT(session.AccountInfoText == answer && result.userLabel.ends_with(answer));
  }
}

void Datecheck(TextView answer, Session& session, const Localizer& localizer) {
  // Set by hand because an empty answer leaves the session logged out after Usercheck. The counter
  // starts at zero so that it can be compared with the local count at the end.
  session.LoggedIn = true;
  session.ExpiryReminderCount = 0;
  int reminders = 0;
  // Runs one check more than the limit: with a limit of two, ticks 0, 1 and 2 make three checks,
  // so a third reminder would be caught.
  for (int tick = 0; tick <= kMaxExpiryReminders; ++tick) {
    // Holds a single answer, so every tick needs its own.
    sim::ScriptedHttp http = Answering(answer);
    const AccountCheckResult result = RunAccountCheck(http, session, localizer);
    if (answer.empty()) {
      FUZZ_ASSERT(result.outcome == AccountCheckOutcome::NoAnswer);
    } else {
      // Holds in both directions: a status word must disconnect, and no other answer may.
      FUZZ_ASSERT((result.outcome == AccountCheckOutcome::Disconnect) == IsStatusWord(answer));
    }
    FUZZ_ASSERT((result.outcome == AccountCheckOutcome::Reminder) == result.balloon.has_value());
    if (result.balloon) {
      ++reminders;
      FUZZ_ASSERT(!result.balloon->title.empty() && !result.balloon->text.empty());
    }
  }
  // At most two reminders per connection, however often the answer says so.
  FUZZ_ASSERT(reminders <= kMaxExpiryReminders);
  FUZZ_ASSERT(session.ExpiryReminderCount == reminders);
}

void Forms(TextView answer, const Session& session, const Localizer& localizer) {
  const ServiceProfile profile;
  sim::SimRegistry registry;
  sim::SimSystemFacts facts;
  // The passwords match, and the unused fields are empty. The form has to pass the local checks,
  // or the outcome would not follow the server's answer as asserted below.
  const RegistrationForm registration{u"newuser", u"secret1", u"secret1", u"Wang",
                                      u"",        u"",        u"",        u""};
  sim::ScriptedHttp registering = Answering(answer);
  const RegistrationResult registered =
      SubmitRegistration(registering, registry, facts, session, profile, localizer, registration,
                         /*vpnConnected=*/false);
  // Only exact answers count: "1", "2" and "ok" have their own outcomes, while an empty answer or
  // "ok" with a trailing space is a failure. A message is required in every case, success
  // included.
  const RegistrationOutcome expectedRegistration =
      answer == u"1"    ? RegistrationOutcome::RegistrationClosed
      : answer == u"2"  ? RegistrationOutcome::NameTaken
      : answer == u"ok" ? RegistrationOutcome::Registered
                        : RegistrationOutcome::Failed;
  FUZZ_ASSERT(registered.outcome == expectedRegistration && !registered.message.empty());

  const PasswordForm change{u"demo", u"demo123", u"newpass1", u"newpass1"};
  sim::ScriptedHttp changing = Answering(answer);
  const PasswordChangeResult changed =
      SubmitPasswordChange(changing, session, profile, localizer, change);
  // Unlike in registration, "2" has no meaning of its own here and is a plain failure.
  const PasswordChangeOutcome expectedChange = answer == u"1"
                                                   ? PasswordChangeOutcome::WrongCredentials
                                               : answer == u"ok" ? PasswordChangeOutcome::Changed
                                                                 : PasswordChangeOutcome::Failed;
  FUZZ_ASSERT(changed.outcome == expectedChange && !changed.message.empty());
}

}  // namespace

// Builds all its state within the call, so an input that fails does so again when run alone.
// Broken rules are reported by FUZZ_ASSERT, not by the return value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text answer = fuzz::FuzzText(fuzz::Bytes(data, size));
  ChineseConverter converter;
  for (int language = 1; language <= 3; ++language) {
    // A new session for each language keeps the login state and reminder count of one pass out of
    // the next. Its language is set before the localizer is built on it.
    Session session;
    session.UiLanguage = language;
    const Localizer localizer(session, converter);
    // Goes first because it fills in the server address; the other two do not set it themselves.
    Usercheck(answer, session, localizer);
    Datecheck(answer, session, localizer);
    Forms(answer, session, localizer);
  }
  return 0;
}
