#pragma once
// The phase of the connection, as a summary of what the handlers of the
// connect sequence, the dial and drop watchers and the disconnect did last.
// The timers, the connection flag and the enabled controls stay what drives
// the behaviour; each handler sets the phase as it runs, so the phase is
// derived, never a second source of truth. Ordered from least to most active.
#include <string_view>

namespace dezor {

enum class ConnectionPhase {
  Idle,           // no dial, no connection (a late dial watcher may still tick)
  Disconnecting,  // the full disconnect is running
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
