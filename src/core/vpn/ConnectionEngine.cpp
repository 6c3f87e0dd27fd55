/*
 * Wires the connection's parts together: the handlers share one scope, and so one record and one
 * state machine, and reach each other through callbacks.
 */
#include "core/vpn/ConnectionEngine.h"

namespace dezor {

// Members are built in the order the class declares them, not as listed here: scope_ must stay
// declared after the parts it refers to and before the handlers that use it.
ConnectionEngine::ConnectionEngine(ConnectionShared shared, ConnectionWindow& window,
                                   ConnectionTimers timers, ConnectionHooks hooks,
                                   ConnectionPorts ports)
    : log_(shared.log),
      trayPicture_(shared.tray),
      connection_(ports.ras, shared.loop),
      editor_(ports.ras),
      statistics_(ports.ras),
      scope_{shared.session, shared.localizer, shared.profile, shared.http,
             shared.loop,    shared.tray,      window,         timers,
             std::move(hooks), ports.network,  ports.clock,    connection_,
             editor_,        statistics_,      log_,           machine_,
             record_,        &noAutoChange_},
      connect_(scope_, teardown_, [this] { disconnect_.btn_disconnClick(); }),
      dropWatcher_(scope_, teardown_, drive_, [this] { connect_.btn_connClick(); }),
      connectedWatcher_(scope_, [this] { disconnect_.btn_disconnClick(); }) {
  // Hooked up in the body because drive_ and dialWatchers_ are built later than the machine and
  // the connection that call them.
  machine_.SetEntryAction([this](ConnectionPhase phase) { drive_.Enter(phase); });
  machine_.AddPhaseListener([this](ConnectionPhase phase) { trayPicture_.Follow(phase); });
  connection_.SetDialErrorListener(
      [this](std::uint32_t error) { dialWatchers_.DialErrorReported(error); });
}

}  // namespace dezor
