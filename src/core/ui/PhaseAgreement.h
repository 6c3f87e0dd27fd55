#pragma once
// Whether the main window and its watchers are what the phase table says for
// the connection's phase: the connection flag, every control the table sets,
// every watcher's timer and health probing. The phase is the source of truth
// and PhaseDrive applies the table on entry; this finds anything that
// changed them behind its back.
#include <string>

#include "core/ui/MainWindowModel.h"

namespace dezor {

// Empty when the window agrees with the table, otherwise what disagrees.
std::string PhaseDisagreement(const MainWindowModel& main);

}  // namespace dezor
