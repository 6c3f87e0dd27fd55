#pragma once
// The version gate right after discovery: "2.2" in ServerVersion announces a
// newer client than this one. Then the version reminder starts and the update
// is either forced (UpdateForced) or offered in the update prompt.
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/session/Session.h"

namespace dezor {

// The version announcement that means "a newer client exists".
inline constexpr TextView kNewerVersion = u"2.2";

enum class VersionGateOutcome {
  ProceedWithLogin,  // no newer client: go on with the login request
  ForcedUpdate,      // close the login window and open UpdateUrl; no login
  OfferUpdate,       // show the status text, then the update prompt modally
};

struct VersionGateResult {
  VersionGateOutcome outcome = VersionGateOutcome::ProceedWithLogin;
  // The version reminder timer is to be enabled (its count was reset to 0).
  bool startVersionReminder = false;
  // OfferUpdate: the text for the login window's status line.
  Text statusText;
};

VersionGateResult ApplyVersionGate(Session& session, const Localizer& localizer);

// After the update prompt closed: whether the login goes on (the user did not
// start the download).
bool LoginProceedsAfterUpdatePrompt(const Session& session);

}  // namespace dezor
