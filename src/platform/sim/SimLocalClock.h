#pragma once
// A local clock that starts at a set date and time and moves with the event
// loop's tick count, so a virtual clock drives it too.
#include "core/ports/EventLoop.h"
#include "core/ports/LocalClockPort.h"

namespace dezor::sim {

class SimLocalClock final : public LocalClockPort {
 public:
  SimLocalClock(const EventLoop& loop, LocalDateTime start);
  LocalDateTime Now() override;

 private:
  const EventLoop& loop_;
  LocalDateTime start_;
  std::uint32_t startTick_;
};

}  // namespace dezor::sim
