#include "core/vpn/DisconnectSequence.h"

#include <exception>

#include "core/text/TextNumber.h"
#include "core/vpn/ConnectionControls.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"
#include "platform/ports/RasPort.h"

namespace dezor {

namespace {

constexpr int kRedialCap = 200;

}  // namespace

void DisconnectSequence::btn_disconnClick() { Run("btn_disconnClick", true); }

void DisconnectSequence::btn_disconn2Click() { Run("btn_disconn2Click", false); }

void DisconnectSequence::Run(std::string_view handler, bool stopAutoChange) {
  ClientContext& context = scope_.context;
  MainWindowState& state = scope_.state;
  const Localizer& localizer = context.localizer;
  scope_.log.Enter(handler);
  scope_.log.SetPhase(ConnectionPhase::Disconnecting, handler);

  state.statuslabel.text = kDisconnectingStatus.In(localizer);
  RestoreIdleControls(scope_, true);
  state.com_game.enabled = true;
  state.btn_zz.enabled = true;
  state.StatusBar1_Panel0.text = kUserDisconnectedPanel.In(localizer);
  state.statuslabel.text = kUserDisconnectedStatus.In(localizer);
  state.linelabel.fontColor.reset();
  state.datalabel.fontColor.reset();
  scope_.statistics.ResetPerfStats();
  scope_.timers.dialupcheck.SetEnabled(false);
  scope_.timers.autodialstatus.SetEnabled(false);
  HangUpAndRemoveEntry(context.session, scope_.connection);
  if (stopAutoChange) scope_.timers.autochangeline.SetEnabled(false);
  scope_.network.RestoreNetworkOnDisconnect();
  scope_.log.SetPhase(ConnectionPhase::Idle, handler);
}

void DisconnectSequence::autodialstatusTimer() {
  Session& session = scope_.context.session;
  RasConnection& connection = scope_.connection;
  connection.CurrentStatusEx(session.RasConnectionHandle, 0);
  scope_.statistics.BindSlot(1, session.RasConnectionHandle);
  if (connection.ConnectState() == kRasStateConnected) return;

  const Localizer& localizer = scope_.context.localizer;
  scope_.log.Note("autodialstatus", u"connection dropped");
  session.VpnConnected = 0;
  scope_.state.statuslabel.fontColor = kRed;
  scope_.state.statuslabel.text = kDroppedStatus.In(localizer);
  scope_.context.tray.ShowBalloon(
      {kDroppedBalloonTitle.In(localizer), kDroppedBalloonText.In(localizer)});
  RestoreIdleControls(scope_, false);
  HangUpAndRemoveEntry(session, connection);
  scope_.timers.rast12.SetEnabled(false);
  scope_.timers.statuscheck.SetEnabled(false);
  scope_.timers.datecheck.SetEnabled(false);
  scope_.timers.dialupcheck.SetEnabled(false);
  session.ExpiryReminderCount = 0;
  scope_.network.RestoreNetworkOnDisconnect();
  scope_.log.SetPhase(ConnectionPhase::Idle, "autodialstatus");

  if (session.RedialEnabled == u"2") Redial();
  if (session.RedialCount >= kRedialCap) {
    scope_.log.Note("autodialstatus", u"redial cap reached: watcher stopped");
    scope_.timers.autodialstatus.SetEnabled(false);
  }
}

void DisconnectSequence::Redial() {
  Session& session = scope_.context.session;
  scope_.log.SetPhase(ConnectionPhase::Redialing, "autodialstatus");
  try {
    redial_();
    ++session.RedialCount;
  } catch (const std::exception& error) {
    // The tick swallows a failed redial; it does not count.
    const std::string what = error.what();
    scope_.log.Note("autodialstatus", u"redial failed: " + Text(what.begin(), what.end()),
                    LogLevel::Warning);
  }
  if (session.RedialSeconds.empty()) return;
  if (const std::optional<int> seconds = TextToInt(session.RedialSeconds); seconds && *seconds > 0) {
    scope_.timers.autodialstatus.SetInterval(static_cast<std::uint32_t>(*seconds) * 1000);
  }
}

}  // namespace dezor
