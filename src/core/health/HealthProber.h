#pragma once
// Sends the health echoes off the main thread, so the window never waits on
// one: an echo runs on a worker and its result comes back to the main thread
// as a posted task.
#include <functional>

#include "core/base/Text.h"
#include "core/ports/PingerPort.h"

namespace dezor {

// One echo every 2 s: the time-out leaves a second between two of them.
inline constexpr EchoSettings kHealthEcho{.payloadBytes = 32, .timeToLive = 128, .timeoutMs = 1000};

class HealthProber {
 public:
  using Done = std::function<void(const EchoResult&)>;

  virtual ~HealthProber() = default;
  // Echoes `host` once; `done` runs later on the main thread with the result
  // (a failure of the echo itself arrives as a Failed result).
  virtual void Send(Text host, Done done) = 0;
};

}  // namespace dezor
