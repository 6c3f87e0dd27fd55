#pragma once
// What the client waits for on the virtual clock, from the event loop's
// activity: its pumping waits (DelayWithMessages: the sleeps of one handler
// that share a deadline, from the pump that began them), the stretches it
// holds the main thread without pumping (the synchronous requests that
// Held() reports), and the time each handler spent sleeping itself, without
// the handlers that ran inside its waits.
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/sim/VirtualEventLoop.h"

namespace dezor::test {

struct PumpingWait {
  std::string handler;       // the handler that waited ("the test" at the top)
  std::uint64_t start = 0;   // virtual time of the wait's first pump
  std::uint32_t askedMs = 0; // the length it asked for
  std::uint64_t sleptMs = 0; // the time it slept itself
};

struct Hold {
  std::string handler;
  std::uint64_t at = 0;  // virtual time the hold ended
  std::uint64_t ms = 0;
};

class WaitRecorder {
 public:
  // Observes `loop`'s activity until destroyed.
  explicit WaitRecorder(sim::VirtualEventLoop& loop);
  ~WaitRecorder();
  WaitRecorder(const WaitRecorder&) = delete;
  WaitRecorder& operator=(const WaitRecorder&) = delete;

  // Told as each handler begins ("timer 'rast12'").
  std::function<void(std::string_view handler)> onHandlerBegins;

  // The main thread is held `ms` without processing events.
  void Held(std::uint64_t ms);

  // The running handler's frame and what it has slept so far: a wait inside
  // one handler is the difference of two readings in the same frame.
  std::uint64_t Frame() const { return frames_.back().id; }
  std::uint64_t FrameSleptMs() const { return frames_.back().sleptMs; }
  const std::string& FrameHandler() const { return frames_.back().handler; }

  // Every pumping wait that has ended, in the order they ended.
  const std::vector<PumpingWait>& PumpingWaits() const { return waits_; }
  // Ends the waits still open (the test's own last one), so that they count.
  void EndOpenWaits();
  const Hold& LongestHold() const { return longestHold_; }
  std::size_t Holds() const { return holds_; }

 private:
  struct HandlerFrame {
    std::uint64_t id = 0;
    std::string handler;
    std::uint64_t lastPump = 0;
    std::uint64_t sleptMs = 0;
    bool waiting = false;  // a pumping wait is open
    std::uint64_t deadline = 0;
    PumpingWait wait;
  };

  void Observe(const sim::LoopActivity& activity);
  void Sleep(const sim::LoopActivity& activity);
  void EndWait(HandlerFrame& frame);
  void EndHold();

  sim::VirtualEventLoop& loop_;
  std::vector<HandlerFrame> frames_;  // by depth: the test's own at 0
  std::uint64_t nextFrame_ = 1;
  std::vector<PumpingWait> waits_;
  std::uint64_t holding_ = 0;
  std::size_t holds_ = 0;
  Hold longestHold_;
};

}  // namespace dezor::test
