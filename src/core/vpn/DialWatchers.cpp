#include "core/vpn/DialWatchers.h"

#include <string>

#include "core/base/TextNumber.h"
#include "core/ports/RasPort.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

constexpr std::uint32_t kLastDialError = 1000;

bool DialError(std::uint32_t state) { return state > kRasNoConnection && state <= kLastDialError; }

}  // namespace

void DialWatchers::dialupstatusTimer() {
  if (scope_.machine.Phase() != ConnectionPhase::Dialing) return;
  RasConnection& connection = scope_.connection;
  const Text stateText = connection.GetMessText();
  const std::uint32_t rasState = connection.ConnectState();
  if (rasState == kRasStateConnected) {
    scope_.record.tunnelClientIp = connection.ClientIP();
    OnConnectionUp("dialupstatus");
    // The live connection does not need its entry any more.
    connection.DeletePhonebook();
    scope_.session.ExpiryReminderCount = 0;
    return;
  }
  scope_.window.MarkStatusRed();
  if (DialError(rasState)) {
    scope_.log.Note("dialupstatus", u"dial failed: error " + DecimalText(rasState) + u" " + stateText,
                    LogLevel::Warning);
    scope_.window.SetStatus(DialErrorText(scope_.localizer, rasState));
    teardown_.EndAttempt(AttemptEnd::DialFailure, "OnDialFailed");
  }
}

void DialWatchers::DialErrorReported(std::uint32_t error) {
  // While the dial runs, the dial watcher's next tick decides; once a new
  // attempt began the dialer no longer reports this dial.
  const ConnectionPhase phase = scope_.machine.Phase();
  if (phase == ConnectionPhase::Dialing || phase == ConnectionPhase::Preparing ||
      phase == ConnectionPhase::Connected || !DialError(error)) {
    return;
  }
  scope_.log.Note("dialupstatus", u"the dial given up reports error " + DecimalText(error));
  scope_.window.MarkStatusRed();
  scope_.window.SetStatus(DialErrorText(scope_.localizer, error));
  // As after any dial failure, the route type stays locked until the next
  // full disconnect.
  drive_.SetRouteTypeAfterEnd(false);
  drive_.Reapply();
}

void DialWatchers::dialupcheckTimer() {
  // The deadline belongs to the dial it was armed for.
  if (scope_.machine.Phase() != ConnectionPhase::Dialing) return;
  Session& session = scope_.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(scope_.record.handle, 0);
  scope_.statistics.BindSlot(1, scope_.record.handle);
  if (connection.ConnectState() == kRasStateConnected) {
    OnConnectionUp("dialupcheck");
    connection.EntryName = scope_.record.entryName;
    connection.DeletePhonebook();
    session.ExpiryReminderCount = 0;
    scope_.autoChange->Kick();
    return;
  }
  scope_.log.Note("dialupcheck", u"not connected after 17 s: state " +
                                     DecimalText(connection.ConnectState()),
                  LogLevel::Warning);
  teardown_.EndAttempt(AttemptEnd::Deadline, "dialupcheck");
}

void DialWatchers::OnConnectionUp(std::string_view by) {
  ConnectionWindow& window = scope_.window;
  // The connected phase's entry stops the dial watchers and starts the
  // traffic display, the reports (for issued credentials) and the drop watcher.
  scope_.machine.Transition(ConnectionPhase::Connected, by);
  window.MarkStatusRed();
  window.SetStatus(kConnectedStatus.In(scope_.localizer));
  window.SetConnectionPanel(kConnectedPanel.In(scope_.localizer));
  scope_.network.ApplyNetworkOnConnected(window.Routing());
  scope_.log.Note(by, u"connection up");
}

}  // namespace dezor
