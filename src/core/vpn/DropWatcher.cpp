#include "core/vpn/DropWatcher.h"

#include <exception>
#include <string>

#include "core/base/FailureText.h"
#include "core/base/TextNumber.h"
#include "core/base/TimerInterval.h"
#include "core/ports/RasPort.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

constexpr int kRedialCap = 200;

}  // namespace

void DropWatcher::autodialstatusTimer() {
  try {
    FindDrop();
  } catch (...) {
    scope_.log.Note("autodialstatus", u"tick ended by " + DescribeFailure(std::current_exception()),
                    LogLevel::Warning);
  }
}

void DropWatcher::FindDrop() {
  // Only a connection, or the idle window a drop left, is looked at (the
  // phase table runs this watcher in those two phases only).
  const ConnectionPhase phase = scope_.machine.Phase();
  if (phase != ConnectionPhase::Connected && phase != ConnectionPhase::Dropped) return;
  Session& session = scope_.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(scope_.record.handle, 0);
  scope_.statistics.BindSlot(1, scope_.record.handle);
  if (connection.ConnectState() == kRasStateConnected) return;

  if (phase == ConnectionPhase::Connected) {
    scope_.log.Note("autodialstatus", u"connection dropped");
    if (!teardown_.EndAttempt(AttemptEnd::Drop, "autodialstatus")) return;
  } else {
    // Still down: the notice again, until the user disconnects or a
    // connection comes up. The drop's attempt has ended, and its network was
    // undone, already.
    scope_.log.Note("autodialstatus", u"still no connection");
    RepeatNotice();
  }
  if (session.Options.RedialEnabled == Switch::On) Redial();
  if (scope_.record.redialCount >= kRedialCap && scope_.machine.WatchingForDrops()) {
    scope_.log.Note("autodialstatus", u"redial cap reached: watcher stopped");
    scope_.machine.StopWatchingForDrops();
    if (scope_.machine.Phase() == ConnectionPhase::Dropped) {
      scope_.machine.Transition(ConnectionPhase::Idle, "autodialstatus");
    } else {
      drive_.Reapply();
    }
  }
}

void DropWatcher::RepeatNotice() {
  const Localizer& localizer = scope_.localizer;
  scope_.window.MarkStatusRed();
  scope_.window.SetStatus(kDroppedStatus.In(localizer));
  scope_.tray.ShowBalloon({kDroppedBalloonTitle.In(localizer), kDroppedBalloonText.In(localizer)});
  scope_.session.ExpiryReminderCount = 0;
}

void DropWatcher::Redial() {
  Session& session = scope_.session;
  try {
    redial_();
    ++scope_.record.redialCount;
  } catch (...) {
    // The tick swallows a failed redial; it does not count.
    scope_.log.Note("autodialstatus",
                    u"redial failed: " + DescribeFailure(std::current_exception()),
                    LogLevel::Warning);
  }
  const std::optional<int> seconds = session.Options.RedialSeconds;
  if (!seconds) return;
  if (*seconds > 0) {
    scope_.timers.dropWatch.SetInterval(IntervalOfSeconds(*seconds));
  } else {
    scope_.log.Note("autodialstatus",
                    u"redial interval " + DecimalText(*seconds) + u" is not a positive number: kept",
                    LogLevel::Warning);
  }
}

}  // namespace dezor
