#pragma once
// The main window's controls as the connection locks and unlocks them, and
// the routing choice they make.
#include "core/netconfig/NetworkChanges.h"
#include "core/ui/MainWindowState.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

// The connect sequence's lock: the selection controls and the connect button
// off, the disconnect button on.
void LockConnectControls(MainWindowState& state);

// The unlock after an attempt or a connection ends: the batch test and tree
// back, the connected-phase timers (`rast12`, `statuscheck`, `datecheck`)
// off, the selection controls and the connect button on, the disconnect
// button off; `routetype` as the caller says. (VpnConnected follows the
// phase, which the caller moves.)
void RestoreIdleControls(ConnectionScope& scope, bool routetypeEnabled);

// GameOnlyMode (a route type other than the first is chosen and the game page
// is active) and the chosen route type's name.
RoutingChoice RoutingChoiceOf(const MainWindowState& state);

}  // namespace dezor
