#pragma once
// The hidden menu command `L2TPQ1` "L2TP强制生效": after a Yes to its
// question, the L2TP preparation runs on demand (ProhibitIPSec written, the
// RAS services restarted), then a box says it is done.
#include "core/netconfig/NetworkChanges.h"
#include "core/ui/ClientContext.h"

namespace dezor {

void RunL2tpForceCommand(ClientContext& context, NetworkChanges& network);

}  // namespace dezor
