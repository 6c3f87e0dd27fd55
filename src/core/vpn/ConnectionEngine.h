#pragma once
// The connection engine of the main window: it owns the three RAS components,
// the connection's state machine and the handlers of the connect sequence,
// the dial and drop watchers, the disconnect, the connection announcement and
// the connected phase's traffic display and status reports, under their
// design names. The main window model forwards its buttons,
// menus, Enter and timers here. On entry to each phase the phase table's
// application (PhaseDrive) starts and stops the watchers and sets what the
// window offers; the tray icon's picture follows the phase.
#include <memory>

#include "core/ports/LogPort.h"
#include "core/ports/RasPort.h"
#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectSequence.h"
#include "core/vpn/ConnectedWatcher.h"
#include "core/vpn/ConnectionAnnouncer.h"
#include "core/vpn/ConnectionScope.h"
#include "core/vpn/ConnectionStateMachine.h"
#include "core/vpn/ConnectionStatus.h"
#include "core/vpn/ConnectionTrayPicture.h"
#include "core/vpn/DialWatchers.h"
#include "core/vpn/DisconnectSequence.h"
#include "core/vpn/DropWatcher.h"
#include "core/vpn/PhaseDrive.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasEntryEditor.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

// The system parts the connection works through; each must outlive the engine.
struct ConnectionPorts {
  RasPort& ras;
  NetworkChanges& network;
  LocalClockPort& clock;
};

// What the connection shares with the rest of the client; each must outlive
// the engine.
struct ConnectionShared {
  Session& session;
  const Localizer& localizer;
  const ServiceProfile& profile;
  HttpPort& http;
  EventLoop& loop;
  TrayPort& tray;
  LogPort& log;
};

class ConnectionEngine final : public ConnectionStatus {
 public:
  ConnectionEngine(ConnectionShared shared, ConnectionWindow& window, ConnectionTimers timers,
                   ConnectionHooks hooks, ConnectionPorts ports);
  ConnectionEngine(const ConnectionEngine&) = delete;
  ConnectionEngine& operator=(const ConnectionEngine&) = delete;

  ConnectionPhase Phase() const override { return machine_.Phase(); }
  const ConnectionStateMachine& Machine() const { return machine_; }
  // What the phase table reads beyond the phase.
  PhaseFacts Facts() const { return drive_.Facts(); }
  // Whether a watcher's timer runs (health probing is not the engine's).
  bool WatcherRuns(Watcher watcher) const {
    const Timer* timer = scope_.timers.Of(watcher);
    return timer != nullptr && timer->Enabled();
  }
  // Told of every change of the phase, after the engine's own followers.
  void AddPhaseListener(std::function<void(ConnectionPhase)> listener) {
    machine_.AddPhaseListener(std::move(listener));
  }
  // The IP changer's schedule, which the connect button arms, the user's
  // disconnect stops and a given-up dial kicks; it must outlive the engine.
  void AttachAutoChangeSchedule(AutoChangeSchedule& schedule) { scope_.autoChange = &schedule; }

  void btn_connClick() { connect_.btn_connClick(); }
  void btn_conn2Click() { connect_.btn_conn2Click(); }
  void btn_disconnClick() { disconnect_.btn_disconnClick(); }
  void btn_disconn2Click() { disconnect_.btn_disconn2Click(); }

  void dialupstatusTimer() { dialWatchers_.dialupstatusTimer(); }
  void dialupcheckTimer() { dialWatchers_.dialupcheckTimer(); }
  void autodialstatusTimer() { dropWatcher_.autodialstatusTimer(); }
  void Timer2Timer() { announcer_.Timer2Timer(); }
  void rast12Timer() { connectedWatcher_.rast12Timer(); }
  void statuscheckTimer() { connectedWatcher_.statuscheckTimer(); }

  // The close step's part: every watcher stopped first (the hang-up's wait
  // processes events, and a watcher that ran in it would redial, or apply
  // routes, after the network was restored), the network restored, then the
  // hang-up and the entry's removal.
  void EndOnExit() { teardown_.EndAttempt(AttemptEnd::Exit, "close"); }

  // The attempt in hand, as the engine's parts keep it.
  const ConnectionRecord& Record() const { return record_; }

  RasConnection& Connection() { return connection_; }
  RasStatistics& Statistics() { return statistics_; }

 private:
  ConnectionLog log_;
  ConnectionStateMachine machine_{log_};
  ConnectionTrayPicture trayPicture_;
  RasConnection connection_;
  RasEntryEditor editor_;
  RasStatistics statistics_;
  NoAutoChangeSchedule noAutoChange_;
  ConnectionRecord record_;
  ConnectionScope scope_;
  PhaseDrive drive_{scope_};
  AttemptTeardown teardown_{scope_, drive_};
  DisconnectSequence disconnect_{scope_, teardown_};
  ConnectSequence connect_;
  DropWatcher dropWatcher_;
  DialWatchers dialWatchers_{scope_, teardown_, drive_};
  ConnectionAnnouncer announcer_{scope_};
  ConnectedWatcher connectedWatcher_;
};

}  // namespace dezor
