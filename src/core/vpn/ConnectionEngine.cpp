#include "core/vpn/ConnectionEngine.h"

namespace dezor {

ConnectionEngine::ConnectionEngine(ClientContext& context, MainWindowState& state,
                                   ConnectionTimers timers, ConnectionHooks hooks,
                                   ConnectionPorts ports)
    : log_(context.log),
      trayPicture_(context.tray),
      connection_(ports.ras, context.loop),
      editor_(ports.ras),
      statistics_(ports.ras),
      scope_{context,     state,   timers,      std::move(hooks), ports.network, ports.clock,
             connection_, editor_, statistics_, log_,             machine_},
      disconnect_(scope_, teardown_, [this] { connect_.btn_connClick(); }),
      connect_(scope_, [this] { disconnect_.btn_disconnClick(); }) {
  machine_.SetPhaseListener([this, &session = context.session](ConnectionPhase phase) {
    session.VpnConnected = phase == ConnectionPhase::Connected ? 1 : 0;
    trayPicture_.Follow(phase);
  });
}

}  // namespace dezor
