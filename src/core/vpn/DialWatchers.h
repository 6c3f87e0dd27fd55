#pragma once
// The dial watcher `dialupstatus` (every second) and the deadline check
// `dialupcheck` (once, 17 s after the dial started), with the steps they
// share: the connection found up, the attempt given up, and the kick of the
// automatic IP change after a failure.
//
// Both stay window timers with the design's step order, which the service
// relies on: the dial watcher keeps ticking after the deadline gave up and
// still reports a RAS error that arrives late, and both timers may run
// OnConnectionUp for one connection.
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class DialWatchers {
 public:
  explicit DialWatchers(ConnectionScope& scope) : scope_(scope) {}

  void dialupstatusTimer();
  void dialupcheckTimer();

  void OnConnectionUp(std::string_view by);
  void OnDialFailed();
  // With the automatic change on: waits a second, re-arms the change timer
  // and runs its handler at once, so a failed dial moves to the next line.
  void KickAutoChange();

 private:
  ConnectionScope& scope_;
};

}  // namespace dezor
