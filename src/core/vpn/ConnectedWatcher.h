#pragma once
// The two timers of the connected phase: `rast12` (every 4 s) shows the
// connection's traffic and online time, `statuscheck` (every 218 s) reports
// the connection to the control server, whose online-limit reply ends it with
// the full disconnect.
//
// Both look at the system first and stop unless the connection is up; the
// phase table runs them (the traffic from the dial's start).
// Reports go only for connections dialled with credentials the server issued.
// Any failure inside a tick is logged and ends the tick.
#include <functional>

#include "core/vpn/ConnectionScope.h"

namespace dezor {

class ConnectedWatcher {
 public:
  // `fullDisconnect` is btn_disconnClick.
  ConnectedWatcher(ConnectionScope& scope, std::function<void()> fullDisconnect)
      : scope_(scope), fullDisconnect_(std::move(fullDisconnect)) {}

  void rast12Timer();
  void statuscheckTimer();

 private:
  // Refreshes the state and binds statistics slot 1 to the connection; true
  // when the system says it is up.
  bool ConnectionUp();
  void ShowTraffic();
  void Report();

  ConnectionScope& scope_;
  std::function<void()> fullDisconnect_;
};

}  // namespace dezor
