#pragma once
// The dial watcher `dialupstatus` (every second) and the deadline check
// `dialupcheck` (once, 17 s after the dial started), with the step they
// share when the connection is found up.
//
// Both stay window timers with the design's step order, which the service
// relies on: the dial watcher keeps ticking after a disconnect or the
// deadline and still reports a RAS error that the hung-up dial reports late,
// and both timers may run OnConnectionUp for one connection. The phase says
// when a tick is not theirs: while a connect sequence prepares, a teardown
// runs or a redial starts, those sequences arm or stop the watchers
// themselves.
#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class DialWatchers {
 public:
  DialWatchers(ConnectionScope& scope, AttemptTeardown& teardown)
      : scope_(scope), teardown_(teardown) {}

  void dialupstatusTimer();
  void dialupcheckTimer();

  void OnConnectionUp(std::string_view by);

 private:
  ConnectionScope& scope_;
  AttemptTeardown& teardown_;
};

}  // namespace dezor
