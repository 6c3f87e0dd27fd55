#pragma once
// The diagnostics log: one line per event, for the user to read or send to
// support. Lines carry outcomes and causes, never a secret: no password,
// digest, check code, token or issued credential is ever handed to it.
#include <string_view>

#include "core/base/Text.h"

namespace dezor {

enum class LogLevel { Info, Warning, Error };

class LogPort {
 public:
  virtual ~LogPort() = default;
  // `area` names the part of the client ("login", "batch", "connection", ...);
  // the adapter adds the time and the level.
  // Must never throw nor block for long: it is called from any thread, also
  // from worker threads and while the client handles another failure.
  virtual void Write(LogLevel level, std::string_view area, TextView message) = 0;
  // The file the user can open to read the log; empty when the log is not
  // kept in a file.
  virtual Text FilePath() const { return {}; }
};

// Does nothing; for parts and tests that do not look at the log.
class NoLog final : public LogPort {
 public:
  void Write(LogLevel, std::string_view, TextView) override {}
};

}  // namespace dezor
