#include "core/vpn/DropWatcher.h"

#include <exception>
#include <string>

#include "core/base/FailureText.h"
#include "core/base/TextNumber.h"
#include "core/base/TimerInterval.h"
#include "core/ports/RasPort.h"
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
  // A connect sequence or a dial under way is not a drop: the dial watcher
  // and the deadline decide it. Only a connection, or the idle window an
  // earlier drop left, is looked at.
  const ConnectionPhase phase = scope_.machine.Phase();
  if (phase != ConnectionPhase::Connected && phase != ConnectionPhase::Idle) return;
  Session& session = scope_.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(session.RasConnectionHandle, 0);
  scope_.statistics.BindSlot(1, session.RasConnectionHandle);
  if (connection.ConnectState() == kRasStateConnected) return;

  scope_.log.Note("autodialstatus", u"connection dropped");
  if (!teardown_.EndAttempt(AttemptEnd::Drop, "autodialstatus")) return;
  if (session.Options.RedialEnabled == Switch::On) Redial();
  if (session.RedialCount >= kRedialCap) {
    scope_.log.Note("autodialstatus", u"redial cap reached: watcher stopped");
    scope_.timers.autodialstatus.SetEnabled(false);
  }
}

void DropWatcher::Redial() {
  Session& session = scope_.session;
  scope_.machine.Transition(ConnectionPhase::Redialing, "autodialstatus");
  try {
    redial_();
    ++session.RedialCount;
  } catch (...) {
    // The tick swallows a failed redial; it does not count.
    scope_.log.Note("autodialstatus",
                    u"redial failed: " + DescribeFailure(std::current_exception()),
                    LogLevel::Warning);
  }
  // A redial that started no sequence (no line selected) leaves the window idle.
  if (scope_.machine.Phase() == ConnectionPhase::Redialing) {
    scope_.machine.Transition(ConnectionPhase::Idle, "autodialstatus");
  }
  const std::optional<int> seconds = session.Options.RedialSeconds;
  if (!seconds) return;
  if (*seconds > 0) {
    scope_.timers.autodialstatus.SetInterval(IntervalOfSeconds(*seconds));
  } else {
    scope_.log.Note("autodialstatus",
                    u"redial interval " + DecimalText(*seconds) + u" is not a positive number: kept",
                    LogLevel::Warning);
  }
}

}  // namespace dezor
