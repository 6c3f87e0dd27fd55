#pragma once
// The batch test's producer on an event-loop timer, for tests on the virtual
// clock: the step runs at every tick of a kProducerPaceMs timer named
// "pingthread". Starting while the timer runs keeps its phase, as starting a live
// producer starts no second one.
#include <memory>

#include "core/latency/ProducerPacer.h"
#include "core/ports/EventLoop.h"

namespace dezor::sim {

class TimerProducerPacer final : public ProducerPacer {
 public:
  explicit TimerProducerPacer(EventLoop& loop);

  void Start(Step step) override;
  void Stop() override;
  bool Alive() const override;

  std::uint64_t Starts() const { return starts_; }  // producers started (not revived)

 private:
  std::unique_ptr<Timer> timer_;
  Step step_;
  std::uint64_t starts_ = 0;
};

}  // namespace dezor::sim
