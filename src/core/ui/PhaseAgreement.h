#pragma once
// What the connection flag and the connect and disconnect buttons show in
// each settled phase. The phase is the source of truth; this says whether
// the rest of the window follows it.
#include <string>

#include "core/session/Session.h"
#include "core/ui/MainWindowState.h"
#include "core/vpn/ConnectionPhase.h"

namespace dezor {

// Empty when the window agrees with the phase, otherwise what disagrees.
// Disconnecting and redialing are passing phases: only the flag is checked.
std::string PhaseDisagreement(ConnectionPhase phase, const Session& session,
                              const MainWindowState& state);

}  // namespace dezor
