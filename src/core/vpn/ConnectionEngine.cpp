#include "core/vpn/ConnectionEngine.h"

namespace dezor {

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
             editor_,        statistics_,      log_,           machine_},
      connect_(scope_, [this] { disconnect_.btn_disconnClick(); }),
      dropWatcher_(scope_, teardown_, [this] { connect_.btn_connClick(); }),
      connectedWatcher_(scope_, [this] { disconnect_.btn_disconnClick(); }) {
  machine_.AddPhaseListener([this, &session = shared.session](ConnectionPhase phase) {
    session.VpnConnected = phase == ConnectionPhase::Connected ? 1 : 0;
    trayPicture_.Follow(phase);
  });
}

}  // namespace dezor
