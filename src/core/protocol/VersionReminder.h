#pragma once
// The version reminder (the `vercheck` timer, every 15 seconds from the
// version gate on): a tray balloon at the first two ticks while a newer client
// is announced; the third tick stops the timer.
#include <optional>

#include "core/base/TrayBalloon.h"
#include "core/l10n/Localizer.h"
#include "core/session/Session.h"

namespace dezor {

struct VersionReminderTick {
  bool stopTimer = false;
  std::optional<TrayBalloon> balloon;
};

// One tick: counts in UpdateReminderCount.
VersionReminderTick RunVersionReminder(Session& session, const Localizer& localizer);

}  // namespace dezor
