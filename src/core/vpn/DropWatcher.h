#pragma once
// The drop watcher `autodialstatus`, which notices a dropped connection,
// cleans up after it and, with automatic redial on, runs the connect sequence
// again every `RedialSeconds` until a dial is up by the time of a tick; with
// redial off it repeats its notice at each tick until the user disconnects
// or connects. Redials are capped at 200 over the program's run.
#include <functional>

#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class DropWatcher {
 public:
  // `redial` is btn_connClick.
  DropWatcher(ConnectionScope& scope, AttemptTeardown& teardown, PhaseDrive& drive,
              std::function<void()> redial)
      : scope_(scope), teardown_(teardown), drive_(drive), redial_(std::move(redial)) {}

  // Any error inside a tick ends the tick silently (it is logged).
  void autodialstatusTimer();

 private:
  void FindDrop();
  void RepeatNotice();
  void Redial();

  ConnectionScope& scope_;
  AttemptTeardown& teardown_;
  PhaseDrive& drive_;
  std::function<void()> redial_;
};

}  // namespace dezor
