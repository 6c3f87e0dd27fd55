#include "core/vpn/ConnectionEngine.h"

#include "core/vpn/HangUpAndRemoveEntry.h"

namespace dezor {

ConnectionEngine::ConnectionEngine(ClientContext& context, MainWindowState& state,
                                   ConnectionTimers timers, ConnectionHooks hooks,
                                   ConnectionPorts ports)
    : log_(context.log),
      trayPicture_(context.tray),
      connection_(ports.ras, context.loop),
      editor_(ports.ras),
      statistics_(ports.ras),
      scope_{context,     state,   timers,      std::move(hooks), ports.network,
             ports.clock, connection_, editor_, statistics_,      log_},
      disconnect_(scope_, [this] { connect_.btn_connClick(); }),
      connect_(scope_, [this] { disconnect_.btn_disconnClick(); }) {
  log_.SetPhaseListener([this](ConnectionPhase phase) { trayPicture_.Follow(phase); });
}

void ConnectionEngine::StopWatchers() {
  const ConnectionTimers& timers = scope_.timers;
  for (Timer* timer : {&timers.Timer2, &timers.dialupcheck, &timers.dialupstatus, &timers.rast12,
                       &timers.statuscheck, &timers.autodialstatus, &timers.datecheck,
                       &timers.autochangeline}) {
    timer->SetEnabled(false);
  }
}

void ConnectionEngine::HangUpAndRemoveEntry() {
  log_.Note("close", u"hang up and remove the entry");
  dezor::HangUpAndRemoveEntry(scope_.context.session, connection_);
}

void ConnectionEngine::RestoreNetworkOnExit() { scope_.network.RestoreNetworkOnExit(); }

}  // namespace dezor
