#include "unit/WaitRecorder.h"

namespace dezor::test {

using sim::LoopActivity;

WaitRecorder::WaitRecorder(sim::VirtualEventLoop& loop) : loop_(loop) {
  frames_.emplace_back().handler = "the test";
  loop_.SetActivityObserver([this](const LoopActivity& activity) { Observe(activity); });
}

WaitRecorder::~WaitRecorder() { loop_.SetActivityObserver(nullptr); }

void WaitRecorder::Held(std::uint64_t ms) { holding_ += ms; }

void WaitRecorder::EndHold() {
  if (holding_ == 0) return;
  ++holds_;
  if (holding_ > longestHold_.ms) longestHold_ = {frames_.back().handler, loop_.Now(), holding_};
  holding_ = 0;
}

void WaitRecorder::Observe(const LoopActivity& activity) {
  // Whatever the loop does next, the main thread is processing events again.
  EndHold();
  switch (activity.kind) {
    case LoopActivity::Kind::HandlerBegins:
      frames_.emplace_back();
      frames_.back().id = nextFrame_++;
      frames_.back().handler = std::string(activity.handler);
      if (onHandlerBegins) onHandlerBegins(activity.handler);
      break;
    case LoopActivity::Kind::HandlerEnds:
      if (frames_.size() > 1) {
        EndWait(frames_.back());
        frames_.pop_back();
      }
      break;
    case LoopActivity::Kind::Pump:
      frames_.back().lastPump = activity.from;
      break;
    case LoopActivity::Kind::Sleep:
      Sleep(activity);
      break;
  }
}

// DelayWithMessages pumps, then sleeps the rest of its length, and again
// until the length has passed: its sleeps share one deadline, and the first
// pump is where it began. A sleep towards another deadline is another wait.
void WaitRecorder::Sleep(const LoopActivity& activity) {
  HandlerFrame& frame = frames_.back();
  const std::uint64_t deadline = activity.from + activity.maxMs;
  if (!frame.waiting || frame.deadline != deadline) {
    EndWait(frame);
    frame.waiting = true;
    frame.deadline = deadline;
    frame.wait = PumpingWait{frame.handler, frame.lastPump,
                             static_cast<std::uint32_t>(deadline - frame.lastPump), 0};
  }
  frame.wait.sleptMs += activity.to - activity.from;
  frame.sleptMs += activity.to - activity.from;
}

void WaitRecorder::EndWait(HandlerFrame& frame) {
  if (!frame.waiting) return;
  waits_.push_back(frame.wait);
  frame.waiting = false;
}

void WaitRecorder::EndOpenWaits() {
  for (HandlerFrame& frame : frames_) EndWait(frame);
}

}  // namespace dezor::test
