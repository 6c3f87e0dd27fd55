#pragma once
// Applies the phase table on entry to each phase: the watchers' timers
// started and stopped, health probing switched, and the window's offers set.
// It is the only code that does either; the log names what each entry
// started and stopped.
//
// It owns the one offer the table leaves to the attempt's end: whether the
// route type box is unlocked afterwards.
#include "core/vpn/ConnectionPhaseTable.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class PhaseDrive {
 public:
  explicit PhaseDrive(ConnectionScope& scope) : scope_(scope) {}

  void Enter(ConnectionPhase phase);
  // The phase's row again, after a fact it reads changed within the phase.
  void Reapply() { Enter(scope_.machine.Phase()); }
  // Told by a teardown before it settles.
  void SetRouteTypeAfterEnd(bool offered) { routeTypeAfterEnd_ = offered; }
  PhaseFacts Facts() const;

 private:
  ConnectionScope& scope_;
  bool routeTypeAfterEnd_ = true;
  bool healthProbing_ = false;
};

}  // namespace dezor
