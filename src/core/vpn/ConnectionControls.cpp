/*
 * Switches the three timers off before the window unlocks; the route type choice passes through
 * unchanged.
 */
#include "core/vpn/ConnectionControls.h"

namespace dezor {

void RestoreIdleControls(ConnectionScope& scope, bool routetypeEnabled) {
  scope.timers.rast12.SetEnabled(false);
  scope.timers.statuscheck.SetEnabled(false);
  scope.timers.datecheck.SetEnabled(false);
  scope.window.UnlockAfterConnection(routetypeEnabled);
}

}  // namespace dezor
