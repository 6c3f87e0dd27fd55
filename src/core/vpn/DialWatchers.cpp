#include "core/vpn/DialWatchers.h"

#include "core/text/TextNumber.h"
#include "core/vpn/ConnectionControls.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"
#include "platform/ports/RasPort.h"

namespace dezor {

namespace {

constexpr std::uint32_t kLastDialError = 1000;
constexpr int kLowestAutoChangeSeconds = 30;
constexpr std::uint32_t kKickDelayMs = 1000;

Text Decimal(std::uint32_t number) {
  const std::string digits = std::to_string(number);
  return Text(digits.begin(), digits.end());
}

}  // namespace

void DialWatchers::dialupstatusTimer() {
  RasConnection& connection = scope_.connection;
  const Text stateText = connection.GetMessText();
  const std::uint32_t rasState = connection.ConnectState();
  if (rasState == kRasStateConnected) {
    scope_.context.session.RasClientIp = connection.ClientIP();
    OnConnectionUp("dialupstatus");
    // The live connection does not need its entry any more.
    connection.DeletePhonebook();
    scope_.timers.dialupcheck.SetEnabled(false);
    scope_.timers.dialupstatus.SetEnabled(false);
    scope_.context.session.ExpiryReminderCount = 0;
    return;
  }
  scope_.state.statuslabel.fontColor = kRed;
  if (rasState > kRasNoConnection && rasState <= kLastDialError) {
    scope_.log.Note("dialupstatus", u"dial failed: error " + Decimal(rasState) + u" " + stateText,
                    LogLevel::Warning);
    scope_.state.statuslabel.text = DialErrorText(scope_.context.localizer, rasState);
    OnDialFailed();
  }
}

void DialWatchers::dialupcheckTimer() {
  Session& session = scope_.context.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(session.RasConnectionHandle, 0);
  scope_.statistics.BindSlot(1, session.RasConnectionHandle);
  if (connection.ConnectState() == kRasStateConnected) {
    OnConnectionUp("dialupcheck");
  } else {
    scope_.log.Note("dialupcheck", u"not connected after 17 s: state " +
                                       Decimal(connection.ConnectState()),
                    LogLevel::Warning);
    session.VpnConnected = 0;
    scope_.state.statuslabel.fontColor = kRed;
    scope_.state.statuslabel.text = kDeadlineFailureStatus.In(scope_.context.localizer);
    RestoreIdleControls(scope_, true);
    HangUpAndRemoveEntry(session, connection);
    scope_.timers.rast12.SetEnabled(false);
    scope_.timers.statuscheck.SetEnabled(false);
    scope_.timers.datecheck.SetEnabled(false);
    scope_.network.RestoreNetworkOnDisconnect();
    scope_.log.SetPhase(ConnectionPhase::Idle, "dialupcheck");
  }
  connection.EntryName = session.RasEntryInUse;
  connection.DeletePhonebook();
  KickAutoChange();
  scope_.timers.dialupcheck.SetEnabled(false);
  session.ExpiryReminderCount = 0;
}

void DialWatchers::OnConnectionUp(std::string_view by) {
  ClientContext& context = scope_.context;
  MainWindowState& state = scope_.state;
  context.session.VpnConnected = 1;
  state.com_game.enabled = false;
  state.statuslabel.fontColor = kRed;
  state.statuslabel.text = kConnectedStatus.In(context.localizer);
  state.StatusBar1_Panel0.text = kConnectedPanel.In(context.localizer);
  scope_.network.ApplyNetworkOnConnected(RoutingChoiceOf(state));
  state.btn_speed.enabled = false;
  state.vt1Enabled = false;
  scope_.timers.rast12.SetEnabled(true);
  state.btn_disconn.enabled = true;
  if (context.session.DialWithAccountPassword == 1) {
    scope_.timers.statuscheck.SetEnabled(false);
  } else {
    scope_.timers.statuscheck.SetEnabled(true);
    scope_.timers.datecheck.SetEnabled(true);
  }
  scope_.timers.autodialstatus.SetEnabled(true);
  scope_.log.Note(by, u"connection up");
  scope_.log.SetPhase(ConnectionPhase::Connected, by);
}

void DialWatchers::OnDialFailed() {
  Session& session = scope_.context.session;
  RestoreIdleControls(scope_, false);
  scope_.statistics.ResetPerfStats();
  HangUpAndRemoveEntry(session, scope_.connection);
  scope_.timers.rast12.SetEnabled(false);
  scope_.timers.statuscheck.SetEnabled(false);
  scope_.timers.datecheck.SetEnabled(false);
  scope_.timers.dialupcheck.SetEnabled(false);
  scope_.timers.dialupstatus.SetEnabled(false);
  session.ExpiryReminderCount = 0;
  scope_.network.RestoreNetworkOnDisconnect();
  scope_.log.SetPhase(ConnectionPhase::Idle, "OnDialFailed");
  KickAutoChange();
}

void DialWatchers::KickAutoChange() {
  const Session& session = scope_.context.session;
  Timer& autochange = scope_.timers.autochangeline;
  if (session.AutoChangeEnabled != u"2" || session.AutoChangeSeconds.empty()) return;
  const std::optional<int> seconds = TextToInt(session.AutoChangeSeconds);
  if (!seconds) {
    scope_.log.Note("KickAutoChange", u"automatic change interval is not a number",
                    LogLevel::Warning);
    return;
  }
  if (*seconds < kLowestAutoChangeSeconds || !autochange.Enabled()) return;
  autochange.SetEnabled(false);
  DelayWithMessages(scope_.context.loop, kKickDelayMs);
  autochange.SetInterval(static_cast<std::uint32_t>(*seconds) * 1000 + 10000);
  scope_.log.Note("KickAutoChange", u"moving on to the next line");
  if (scope_.hooks.autochangelineTimer) scope_.hooks.autochangelineTimer();
  autochange.SetEnabled(true);
}

}  // namespace dezor
