#pragma once
// The health echoes on one worker thread of their own; results are posted to
// the main thread through the event loop. Destroying the prober waits for an
// echo in flight (at most its time-out) and drops a queued one.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "core/health/HealthProber.h"
#include "core/ports/EventLoop.h"

namespace dezor {

class ThreadHealthProber final : public HealthProber {
 public:
  ThreadHealthProber(PingerPort& pinger, EventLoop& loop);
  ~ThreadHealthProber() override;
  ThreadHealthProber(const ThreadHealthProber&) = delete;
  ThreadHealthProber& operator=(const ThreadHealthProber&) = delete;

  void Send(Text host, Done done) override;

 private:
  void Work();

  PingerPort& pinger_;
  EventLoop& loop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<Text, Done>> queue_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once the rest exists
};

}  // namespace dezor
