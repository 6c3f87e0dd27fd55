#pragma once
// The phase of the connection: the one source of truth for where the
// connection stands. It changes only through ConnectionStateMachine's
// Transition, along its table of allowed moves; the connection flag and the
// tray picture follow it, and the watchers read it to know whether a tick is
// theirs to act on.
#include <string_view>

namespace dezor {

enum class ConnectionPhase {
  Idle,           // no dial, no connection (a late dial watcher may still tick)
  Disconnecting,  // an attempt or a connection is being torn down
  Preparing,      // the connect sequence runs up to the dial start
  Dialing,        // the dial runs; the dial watcher and the deadline decide
  Redialing,      // a drop was found and a new connect sequence is started
  Connected,      // the connection is up
};

constexpr std::string_view ConnectionPhaseName(ConnectionPhase phase) {
  switch (phase) {
    case ConnectionPhase::Idle:
      return "idle";
    case ConnectionPhase::Disconnecting:
      return "disconnecting";
    case ConnectionPhase::Preparing:
      return "preparing";
    case ConnectionPhase::Dialing:
      return "dialing";
    case ConnectionPhase::Redialing:
      return "redialing";
    case ConnectionPhase::Connected:
      return "connected";
  }
  return "unknown";
}

}  // namespace dezor
