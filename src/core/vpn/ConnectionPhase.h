#pragma once
// The phase of the connection: the one source of truth for where the
// connection stands. It changes only through ConnectionStateMachine's
// Transition, along its table of allowed moves. What runs and what the window
// offers in each phase is ConnectionPhaseTable's; the tray picture follows
// the phase too.
#include <array>
#include <string_view>

namespace dezor {

enum class ConnectionPhase {
  Idle,           // no dial, no connection
  Dropped,        // idle after a connection went down: the drop watcher looks
                  // again at its interval, and redials when redial is on
  Disconnecting,  // an attempt or a connection is being torn down
  Preparing,      // the connect sequence runs up to the dial start
  Dialing,        // the dial runs; the dial watcher and the deadline decide
  Connected,      // the connection is up
};

inline constexpr std::array<ConnectionPhase, 6> kConnectionPhases = {
    ConnectionPhase::Idle,      ConnectionPhase::Dropped, ConnectionPhase::Disconnecting,
    ConnectionPhase::Preparing, ConnectionPhase::Dialing, ConnectionPhase::Connected};

constexpr std::string_view ConnectionPhaseName(ConnectionPhase phase) {
  switch (phase) {
    case ConnectionPhase::Idle:
      return "idle";
    case ConnectionPhase::Dropped:
      return "dropped";
    case ConnectionPhase::Disconnecting:
      return "disconnecting";
    case ConnectionPhase::Preparing:
      return "preparing";
    case ConnectionPhase::Dialing:
      return "dialing";
    case ConnectionPhase::Connected:
      return "connected";
  }
  return "unknown";
}

// No attempt is under way: the user may connect, and a teardown has nothing
// of its own to end.
constexpr bool Settled(ConnectionPhase phase) {
  return phase == ConnectionPhase::Idle || phase == ConnectionPhase::Dropped;
}

}  // namespace dezor
