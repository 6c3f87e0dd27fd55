#pragma once
// The dial watcher `dialupstatus` (every second) and the deadline check
// `dialupcheck` (once, 17 s after the dial started), with the step they
// share when the connection is found up. Both run in the dialing phase only
// (the phase table).
//
// A dial whose attempt ended before it decided (a disconnect, the deadline,
// an IP change) may still report its error: the window then shows it and
// keeps the route type locked, as after any dial failure, but the attempt has
// ended already and nothing else happens.
#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class DialWatchers {
 public:
  DialWatchers(ConnectionScope& scope, AttemptTeardown& teardown, PhaseDrive& drive)
      : scope_(scope), teardown_(teardown), drive_(drive) {}

  void dialupstatusTimer();
  void dialupcheckTimer();
  // The dialer's report of an error of the latest dial.
  void DialErrorReported(std::uint32_t error);

  void OnConnectionUp(std::string_view by);

 private:
  ConnectionScope& scope_;
  AttemptTeardown& teardown_;
  PhaseDrive& drive_;
};

}  // namespace dezor
