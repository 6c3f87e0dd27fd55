/*
 * Handles one timer tick using the count that ApplyVersionGate resets: at 0 and 1 it may show a
 * balloon, from 2 on it asks to stop.
 */
#include "core/protocol/VersionReminder.h"

#include "core/protocol/AccountMessages.h"
#include "core/protocol/VersionGate.h"

namespace dezor {

VersionReminderTick RunVersionReminder(Session& session, const Localizer& localizer) {
  VersionReminderTick tick;
  if (session.UpdateReminderCount > 1) {
    tick.stopTimer = true;
    return tick;
  }
  if (session.ServerVersion == kNewerVersion) {
    tick.balloon = TrayBalloon{kUpdateReminderTitle.In(localizer),
                               kUpdateReminderText.In(localizer)};
  }
  // Counted even without a balloon, so the timer also ends when no newer client is announced.
  ++session.UpdateReminderCount;
  return tick;
}

}  // namespace dezor
