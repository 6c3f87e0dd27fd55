#include "core/vpn/AttemptTeardown.h"

#include "core/base/TimerInterval.h"
#include "core/vpn/ConnectionControls.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

constexpr std::uint32_t kKickDelayMs = 1000;

enum class NetworkUndo { OnDisconnect, OnExit };

// What differs between the ways an attempt ends.
struct EndSteps {
  // The status label before the unlock, in red (none: the caller's text stays).
  const MessageTexts* redStatus = nullptr;
  bool dropBalloon = false;
  bool unlock = true;
  bool routetypeEnabled = true;
  // The user's disconnect: its texts, the game box and the line colours back.
  bool disconnectTexts = false;
  bool resetStatistics = false;
  bool stopDialWatcher = false;  // dialupstatus
  bool stopDropWatcher = false;  // autodialstatus
  bool stopAutoChange = false;   // autochangeline
  bool stopEveryTimer = false;
  bool resetReminderCount = true;
  NetworkUndo network = NetworkUndo::OnDisconnect;
  bool deleteEntryAfter = false;  // the deadline's second look at the phonebook
  bool kickAutoChange = false;
};

EndSteps StepsOf(AttemptEnd kind) {
  switch (kind) {
    case AttemptEnd::DialFailure:
      return {.routetypeEnabled = false,
              .resetStatistics = true,
              .stopDialWatcher = true,
              .kickAutoChange = true};
    case AttemptEnd::Deadline:
      return {.redStatus = &kDeadlineFailureStatus, .deleteEntryAfter = true, .kickAutoChange = true};
    case AttemptEnd::Drop:
      return {.redStatus = &kDroppedStatus, .dropBalloon = true, .routetypeEnabled = false};
    case AttemptEnd::UserDisconnect:
    case AttemptEnd::ChangerDisconnect:
      return {.disconnectTexts = true,
              .resetStatistics = true,
              .stopDropWatcher = true,
              .stopAutoChange = kind == AttemptEnd::UserDisconnect,
              .resetReminderCount = false};
    case AttemptEnd::Exit:
      return {.unlock = false,
              .stopEveryTimer = true,
              .resetReminderCount = false,
              .network = NetworkUndo::OnExit};
  }
  return {};
}

}  // namespace

bool AttemptTeardown::EndAttempt(AttemptEnd kind, std::string_view cause) {
  const EndSteps steps = StepsOf(kind);
  const Localizer& localizer = scope_.localizer;
  ConnectionWindow& window = scope_.window;
  Session& session = scope_.session;
  ConnectionTimers& timers = scope_.timers;

  if (kind == AttemptEnd::Exit) scope_.machine.Close();
  const AttemptTicket ticket = scope_.machine.EndAttempt(cause);
  if (steps.disconnectTexts) window.SetStatus(kDisconnectingStatus.In(localizer));
  if (steps.redStatus) {
    window.MarkStatusRed();
    window.SetStatus(steps.redStatus->In(localizer));
  }
  if (steps.dropBalloon) {
    scope_.tray.ShowBalloon({kDroppedBalloonTitle.In(localizer), kDroppedBalloonText.In(localizer)});
  }
  if (steps.unlock) RestoreIdleControls(scope_, steps.routetypeEnabled);
  if (steps.disconnectTexts) {
    window.EnableGameChoice();
    window.SetConnectionPanel(kUserDisconnectedPanel.In(localizer));
    window.SetStatus(kUserDisconnectedStatus.In(localizer));
    window.ResetLabelColours();
  }
  if (steps.resetStatistics) scope_.statistics.ResetPerfStats();

  timers.dialupcheck.SetEnabled(false);
  if (steps.stopDialWatcher) timers.dialupstatus.SetEnabled(false);
  if (steps.stopDropWatcher) timers.autodialstatus.SetEnabled(false);
  if (steps.stopAutoChange) timers.autochangeline.SetEnabled(false);
  if (steps.stopEveryTimer) {
    for (Timer* timer : {&timers.Timer2, &timers.dialupcheck, &timers.dialupstatus, &timers.rast12,
                         &timers.statuscheck, &timers.autodialstatus, &timers.datecheck,
                         &timers.autochangeline}) {
      timer->SetEnabled(false);
    }
  }
  if (steps.resetReminderCount) session.ExpiryReminderCount = 0;

  if (steps.network == NetworkUndo::OnExit) {
    scope_.network.RestoreNetworkOnExit();
    HangUpAndRemoveEntry(session, scope_.connection);
    scope_.machine.Transition(ConnectionPhase::Idle, cause);
    return true;
  }
  HangUpAndRemoveEntry(session, scope_.connection);
  if (!scope_.machine.Holds(ticket)) {
    scope_.log.Note(cause, u"a new attempt began during the hang-up: its clean-up is left to it");
    return false;
  }
  scope_.network.RestoreNetworkOnDisconnect();
  scope_.machine.Transition(ConnectionPhase::Idle, cause);
  if (steps.deleteEntryAfter) {
    scope_.connection.EntryName = session.RasEntryInUse;
    scope_.connection.DeletePhonebook();
  }
  if (steps.kickAutoChange) KickAutoChange();
  return true;
}

void AttemptTeardown::KickAutoChange() {
  const Session& session = scope_.session;
  Timer& autochange = scope_.timers.autochangeline;
  const std::optional<int> seconds = session.Options.AutoChangeSeconds;
  if (session.Options.AutoChangeEnabled != Switch::On || !seconds) return;
  if (*seconds < kLowestAutoChangeSeconds || !autochange.Enabled()) return;
  autochange.SetEnabled(false);
  const AttemptTicket ticket = scope_.machine.Ticket();
  DelayWithMessages(scope_.loop, kKickDelayMs);
  if (!scope_.machine.Holds(ticket)) {
    // The user connected or disconnected meanwhile; that command decides.
    scope_.log.Note("KickAutoChange", u"another command ran during the wait: no change");
    return;
  }
  autochange.SetInterval(IntervalOfSeconds(*seconds, 10000));
  scope_.log.Note("KickAutoChange", u"moving on to the next line");
  if (scope_.hooks.autochangelineTimer) scope_.hooks.autochangelineTimer();
  autochange.SetEnabled(true);
}

}  // namespace dezor
