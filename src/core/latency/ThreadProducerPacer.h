#pragma once
// The producer on a real thread. It posts a step to the main thread
// (EventLoop::PostToMainThread) every pace, so it wakes once per step. When the
// main thread has not run the last step by the next pace, it posts none behind
// it: it waits until that step has run or the producer is stopped, and posts
// the next one a pace later. So steps never pile up while the main thread is
// busy, and a stop never waits for the main thread.
#include <memory>
#include <thread>

#include "core/latency/ProducerPacer.h"
#include "core/ports/EventLoop.h"

namespace dezor {

class ThreadProducerPacer final : public ProducerPacer {
 public:
  // `loop` must outlive the pacer.
  explicit ThreadProducerPacer(EventLoop& loop, std::uint32_t paceMs = kProducerPaceMs);
  ~ThreadProducerPacer() override;  // stops the producer and waits for its thread
  ThreadProducerPacer(const ThreadProducerPacer&) = delete;
  ThreadProducerPacer& operator=(const ThreadProducerPacer&) = delete;

  void Start(Step step) override;
  void Stop() override;
  bool Alive() const override;

 private:
  struct Shared;  // shared with the thread and the steps it posted

  static void Run(std::shared_ptr<Shared> shared, EventLoop& loop, std::uint32_t paceMs);

  EventLoop& loop_;
  const std::uint32_t paceMs_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace dezor
