#pragma once
// The diagnostics log's first line of a run: what is running on what, for a
// support engineer reading a user's log.
//
//   Dezor 2.1 started on Windows 10.0 build 19045 (64-bit Windows)
//   Dezor 2.1 started on Windows 6.1 build 7601 Service Pack 1 (32-bit Windows), simulated network
#include "core/base/Text.h"
#include "core/ports/SystemFactsPort.h"

namespace dezor {

Text StartLine(TextView programVersion, SystemFactsPort& facts, bool simulatedNetwork);

}  // namespace dezor
