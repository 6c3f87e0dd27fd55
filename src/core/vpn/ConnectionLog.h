#pragma once
// The connection engine's lines in the diagnostics log (area "connection"):
// each handler as it runs, what it did, and each move of the phase. Never a
// password or an issued credential: callers pass names, numbers and outcomes
// only.
#include <string_view>

#include "core/base/Text.h"
#include "core/ports/LogPort.h"

namespace dezor {

class ConnectionLog {
 public:
  explicit ConnectionLog(LogPort& log) : log_(log) {}

  // A command handler starts: its name alone.
  void Enter(std::string_view handler);
  // "<handler>: <what happened>".
  void Note(std::string_view handler, TextView what, LogLevel level = LogLevel::Info);
  // A line as it stands.
  void Line(TextView line, LogLevel level = LogLevel::Info);

 private:
  LogPort& log_;
};

}  // namespace dezor
