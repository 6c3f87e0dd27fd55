#pragma once
// The connection engine's lines in the diagnostics log (area "connection"):
// each handler and transition as it runs, and each change of the phase. Never
// a password or an issued credential: callers pass names, numbers and
// outcomes only. A listener hears of each change of the phase.
#include <functional>
#include <string_view>
#include <utility>

#include "core/text/Text.h"
#include "core/vpn/ConnectionPhase.h"
#include "platform/ports/LogPort.h"

namespace dezor {

class ConnectionLog {
 public:
  explicit ConnectionLog(LogPort& log) : log_(log) {}

  ConnectionPhase Phase() const { return phase_; }
  // Sets the phase; a change is logged with the handler that made it, then
  // told to the listener.
  void SetPhase(ConnectionPhase phase, std::string_view by);
  void SetPhaseListener(std::function<void(ConnectionPhase)> listener) {
    listener_ = std::move(listener);
  }
  // A command handler starts: its name alone.
  void Enter(std::string_view handler);
  // "<handler>: <what happened>".
  void Note(std::string_view handler, TextView what, LogLevel level = LogLevel::Info);

 private:
  LogPort& log_;
  ConnectionPhase phase_ = ConnectionPhase::Idle;
  std::function<void(ConnectionPhase)> listener_;
};

}  // namespace dezor
