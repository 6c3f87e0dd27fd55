/*
 * Passes hosts from Send through a locked queue to one worker, which echoes them in order and
 * posts the results to the event loop.
 */
#include "core/health/ThreadHealthProber.h"

namespace dezor {

ThreadHealthProber::ThreadHealthProber(PingerPort& pinger, EventLoop& loop)
    : pinger_(pinger), loop_(loop), worker_([this] { Work(); }) {}

ThreadHealthProber::~ThreadHealthProber() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing the flag and
    // waiting.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void ThreadHealthProber::Send(Text host, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(host), std::move(done));
  }
  wake_.notify_one();
}

void ThreadHealthProber::Work() {
  for (;;) {
    std::pair<Text, Done> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    EchoResult result;
    try {
      result = pinger_.Echo(job.first, kHealthEcho);
    } catch (...) {
      // An exception leaving the thread function would end the program.
      result = EchoResult{.status = EchoStatus::Failed};
    }
    {
      std::lock_guard lock(mutex_);
      // Destruction may have begun during the echo, which ran unlocked; its result is then
      // dropped.
      if (stopping_) return;
    }
    loop_.PostToMainThread([done = std::move(job.second), result] { done(result); });
  }
}

}  // namespace dezor
