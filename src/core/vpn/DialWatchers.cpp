#include "core/vpn/DialWatchers.h"

#include <string>

#include "core/base/TextNumber.h"
#include "core/ports/RasPort.h"
#include "core/vpn/ConnectionControls.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

constexpr std::uint32_t kLastDialError = 1000;

// A connect sequence, a teardown or a redial is under way: it arms or stops
// the watchers itself, and what a tick would read belongs to no dial yet.
bool SequenceUnderWay(ConnectionPhase phase) {
  return phase == ConnectionPhase::Preparing || phase == ConnectionPhase::Disconnecting ||
         phase == ConnectionPhase::Redialing;
}

}  // namespace

void DialWatchers::dialupstatusTimer() {
  const ConnectionPhase phase = scope_.machine.Phase();
  if (SequenceUnderWay(phase)) return;
  RasConnection& connection = scope_.connection;
  const Text stateText = connection.GetMessText();
  const std::uint32_t rasState = connection.ConnectState();
  if (rasState == kRasStateConnected) {
    // Only the running dial connects; an idle window has none.
    if (phase == ConnectionPhase::Idle) return;
    scope_.session.RasClientIp = connection.ClientIP();
    OnConnectionUp("dialupstatus");
    // The live connection does not need its entry any more.
    connection.DeletePhonebook();
    scope_.timers.dialupcheck.SetEnabled(false);
    scope_.timers.dialupstatus.SetEnabled(false);
    scope_.session.ExpiryReminderCount = 0;
    return;
  }
  scope_.window.MarkStatusRed();
  if (rasState > kRasNoConnection && rasState <= kLastDialError) {
    scope_.log.Note("dialupstatus", u"dial failed: error " + DecimalText(rasState) + u" " + stateText,
                    LogLevel::Warning);
    scope_.window.SetStatus(DialErrorText(scope_.localizer, rasState));
    teardown_.EndAttempt(AttemptEnd::DialFailure, "OnDialFailed");
  }
}

void DialWatchers::dialupcheckTimer() {
  // The deadline belongs to the dial it was armed for; any other phase means
  // that dial was decided or abandoned already.
  if (scope_.machine.Phase() != ConnectionPhase::Dialing) {
    scope_.timers.dialupcheck.SetEnabled(false);
    return;
  }
  Session& session = scope_.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(session.RasConnectionHandle, 0);
  scope_.statistics.BindSlot(1, session.RasConnectionHandle);
  if (connection.ConnectState() == kRasStateConnected) {
    OnConnectionUp("dialupcheck");
    connection.EntryName = session.RasEntryInUse;
    connection.DeletePhonebook();
    // Stopped before the kick: the change it starts arms a deadline of its own.
    scope_.timers.dialupcheck.SetEnabled(false);
    session.ExpiryReminderCount = 0;
    teardown_.KickAutoChange();
    return;
  }
  scope_.log.Note("dialupcheck", u"not connected after 17 s: state " +
                                     DecimalText(connection.ConnectState()),
                  LogLevel::Warning);
  teardown_.EndAttempt(AttemptEnd::Deadline, "dialupcheck");
}

void DialWatchers::OnConnectionUp(std::string_view by) {
  ConnectionWindow& window = scope_.window;
  scope_.machine.Transition(ConnectionPhase::Connected, by);
  window.ShowConnectedControls();
  window.MarkStatusRed();
  window.SetStatus(kConnectedStatus.In(scope_.localizer));
  window.SetConnectionPanel(kConnectedPanel.In(scope_.localizer));
  scope_.network.ApplyNetworkOnConnected(window.Routing());
  scope_.timers.rast12.SetEnabled(true);
  if (scope_.session.DialWithAccountPassword == 1) {
    scope_.timers.statuscheck.SetEnabled(false);
  } else {
    scope_.timers.statuscheck.SetEnabled(true);
    scope_.timers.datecheck.SetEnabled(true);
  }
  scope_.timers.autodialstatus.SetEnabled(true);
  scope_.log.Note(by, u"connection up");
}

}  // namespace dezor
