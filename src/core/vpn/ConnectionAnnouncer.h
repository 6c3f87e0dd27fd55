#pragma once
// `Timer2`, the connection-established watcher: once the dial reports
// "Connected/Online" it shows the connected texts, minimizes the window to the
// notification area when the user asked for it, shows the account balloon,
// stops itself and stops the batch latency test.
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class ConnectionAnnouncer {
 public:
  explicit ConnectionAnnouncer(ConnectionScope& scope) : scope_(scope) {}

  void Timer2Timer();

 private:
  ConnectionScope& scope_;
};

}  // namespace dezor
