#pragma once
// A process that records the exit it was asked for and goes on running, so a
// test can see the request and what came before it.
#include <optional>

#include "core/ports/ProcessExitPort.h"

namespace dezor::sim {

class SimProcessExit final : public ProcessExitPort {
 public:
  void ExitNow(int code) override {
    if (!exitCode) exitCode = code;  // a real process would not ask twice
    ++requests;
  }

  std::optional<int> exitCode;  // the first request's code
  int requests = 0;
};

}  // namespace dezor::sim
