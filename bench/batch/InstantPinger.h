#pragma once
// A pinger that costs nothing: every call answers at once with a reply of a fixed
// round trip, without a socket or a system call. With it the batch pass measures
// the batch engine alone (producer, main-thread steps, worker pool, hand-overs),
// without the cost of the Linux test adapter's echo requests.
#include <cstdint>

#include "core/ports/PingerPort.h"

namespace dezor {

class InstantPinger final : public PingerPort {
 public:
  explicit InstantPinger(std::uint32_t roundTripMs) : roundTripMs_(roundTripMs) {}
  EchoResult Echo(TextView, const EchoSettings&) override {
    return EchoResult{EchoStatus::Reply, roundTripMs_, 0};
  }

 private:
  const std::uint32_t roundTripMs_;
};

}  // namespace dezor
