#pragma once
// The line's health as the main window shows it: probing starts when the
// connection is up and stops whenever its phase leaves connected (a drop, a
// disconnect, an IP change, the exit), and the figures go to the status
// strip's health label, coloured by the verdict, and to the tray's tool tip.
//
// The echoes go to the tunnel's server side where the system reports one,
// otherwise to the line's server.
#include "core/health/ConnectionHealth.h"
#include "core/ports/RasPort.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"
#include "core/vpn/ConnectionRecord.h"

namespace dezor {

class MainWindowHealth {
 public:
  MainWindowHealth(ClientContext& context, MainWindowState& state, HealthProber& prober, RasPort& ras);

  // The phase table's word: probing runs (connected) or not; `connection`
  // names the line's server.
  void FollowPhase(bool probing, const ConnectionRecord& connection);
  const ConnectionHealth& Health() const { return health_; }

 private:
  Text Target(const ConnectionRecord& connection) const;
  void Show();

  ClientContext& context_;
  MainWindowState& state_;
  RasPort& ras_;
  ConnectionHealth health_;
};

// The health label's colour for a verdict: green, amber or red; none (the
// window's own) while measuring.
std::optional<Rgb> HealthColour(HealthVerdict verdict);

}  // namespace dezor
