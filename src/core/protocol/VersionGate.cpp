/*
 * Decides from the discovery values in the session how the login goes on, so those must be applied
 * first.
 */
#include "core/protocol/VersionGate.h"

#include "core/protocol/AccountMessages.h"

namespace dezor {

VersionGateResult ApplyVersionGate(Session& session, const Localizer& localizer) {
  VersionGateResult result;
  // A test for equality, not for order: any other text, an empty one included, lets the login
  // proceed.
  if (session.ServerVersion != kNewerVersion) return result;
  // RunVersionReminder counts in this field, so its balloons start afresh with each announcement.
  session.UpdateReminderCount = 0;
  result.startVersionReminder = true;
  if (session.UpdateForced) {
    result.outcome = VersionGateOutcome::ForcedUpdate;
  } else {
    result.outcome = VersionGateOutcome::OfferUpdate;
    result.statusText = kNewVersionMessage.In(localizer);
  }
  return result;
}

bool LoginProceedsAfterUpdatePrompt(const Session& session) {
  return !session.UpdateChosen;
}

}  // namespace dezor
