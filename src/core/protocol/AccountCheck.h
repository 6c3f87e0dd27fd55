#pragma once
// The periodic account check (the `datecheck` timer, every 15 minutes while a
// connection with server-issued credentials is up): the control server answers
// a status word that ends the connection, or a remaining-days text
// ("label:days") that warns in a tray balloon when three days or fewer remain,
// at most twice per connection.
#include <optional>

#include "core/base/Text.h"
#include "core/base/TrayBalloon.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/session/Session.h"

namespace dezor {

inline constexpr char kDatecheckPath[] = "/sysadmin/useradmin/datecheckzelvo21.php";

// Reminders shown per connection (the count is reset when a dial is decided
// and when a drop is detected).
inline constexpr int kMaxExpiryReminders = 2;
// A reminder is shown when at most this many days remain.
inline constexpr long long kReminderDays = 3;

enum class AccountCheckOutcome {
  NoAnswer,    // neither address answered (or the answer was empty): try next tick
  Disconnect,  // "expire", "useup" or "error"
  Reminder,    // few days remain: show `balloon`
  NoChange,    // anything else
};

struct AccountCheckResult {
  AccountCheckOutcome outcome = AccountCheckOutcome::NoAnswer;
  // Disconnect: after the disconnect handler ran, the main window's status
  // label and the message box text.
  Text statusLabel;
  Text message;
  std::optional<TrayBalloon> balloon;
};

// POSTs "UserID" = UserName and "Upassword" = UserPassword to the datecheck
// endpoint of the session's language (fallback retry included) and interprets
// the answer; a shown reminder counts in ExpiryReminderCount.
AccountCheckResult RunAccountCheck(HttpPort& http, Session& session, const Localizer& localizer);

// The reminder balloon for an account-check answer, when the count allows one,
// the answer's label contains the language's marker ("remaind day" /
// "剩余天数", letter case ignored) and its day count is a decimal integer of at
// most three. A count that is not a decimal integer shows nothing.
std::optional<TrayBalloon> ExpiryReminderFor(TextView answer, const Session& session,
                                             const Localizer& localizer);

}  // namespace dezor
