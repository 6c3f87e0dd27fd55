#pragma once
// The unlock after an attempt or a connection ends.
#include "core/vpn/ConnectionScope.h"

namespace dezor {

// The window's controls back as LockForConnect found them, `routetype` as the
// caller says, and the connected-phase timers (`rast12`, `statuscheck`,
// `datecheck`) off. (VpnConnected follows the phase, which the caller moves.)
void RestoreIdleControls(ConnectionScope& scope, bool routetypeEnabled);

}  // namespace dezor
