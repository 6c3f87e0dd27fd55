#pragma once
// `Timer2`, the connection-established watcher: at its first tick in the
// connected phase it shows the connected texts, minimizes the window to the
// notification area when the user asked for it, shows the account balloon
// and stops the batch latency test; once per attempt.
#include <cstdint>

#include "core/vpn/ConnectionScope.h"

namespace dezor {

class ConnectionAnnouncer {
 public:
  explicit ConnectionAnnouncer(ConnectionScope& scope) : scope_(scope) {}

  void Timer2Timer();

 private:
  ConnectionScope& scope_;
  // The attempt whose connection was announced (0: none yet).
  std::uint64_t announcedAttempt_ = 0;
};

}  // namespace dezor
