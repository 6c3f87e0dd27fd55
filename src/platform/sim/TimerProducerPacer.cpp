/*
 * Runs a producer step on each tick of an event-loop timer until the step returns false or Stop is
 * called.
 */
#include "platform/sim/TimerProducerPacer.h"

#include <utility>

namespace dezor::sim {

TimerProducerPacer::TimerProducerPacer(EventLoop& loop) {
  timer_ = loop.CreateTimer("pingthread", kProducerPaceMs, [this] {
    const Step step = step_;  // the step may restart the producer with another one
    if (!step || !step()) timer_->SetEnabled(false);
  });
}

void TimerProducerPacer::Start(Step step) {
  // Replaced even while the timer runs: the next tick takes the new step, and starts_ stays as it
  // is.
  step_ = std::move(step);
  if (timer_->Enabled()) return;
  ++starts_;
  timer_->SetEnabled(true);
}

void TimerProducerPacer::Stop() { timer_->SetEnabled(false); }

bool TimerProducerPacer::Alive() const { return timer_->Enabled(); }

}  // namespace dezor::sim
