#pragma once
// The diagnostics log kept in memory, for tests and the demo.
#include <mutex>
#include <string>
#include <vector>

#include "core/ports/LogPort.h"

namespace dezor::sim {

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string area;
  Text message;

  bool operator==(const LogLine&) const = default;
};

class MemoryLog final : public LogPort {
 public:
  void Write(LogLevel level, std::string_view area, TextView message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(area), Text(message)});
  }
  std::vector<LogLine> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // The path the log claims to be kept at, for the command that opens it.
  void SetFilePath(Text path) {
    std::lock_guard lock(mutex_);
    filePath_ = std::move(path);
  }
  Text FilePath() const override {
    std::lock_guard lock(mutex_);
    return filePath_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  Text filePath_;
};

}  // namespace dezor::sim
