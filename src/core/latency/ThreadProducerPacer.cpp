#include "core/latency/ThreadProducerPacer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace dezor {

struct ThreadProducerPacer::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  Step step;
  bool stopRequested = false;
  bool alive = false;
  // The step posted to the main thread and not run yet, by serial number; 0 for
  // none. A step left over from an earlier producer never matches.
  std::uint64_t pendingStep = 0;
  std::uint64_t lastStep = 0;
  // The producer waits for the main thread to run its step (the main thread
  // was busy for a whole pace): only then does a step's end wake it.
  bool waitingForStep = false;
};

ThreadProducerPacer::ThreadProducerPacer(EventLoop& loop, std::uint32_t paceMs)
    : loop_(loop), paceMs_(paceMs), shared_(std::make_shared<Shared>()) {}

ThreadProducerPacer::~ThreadProducerPacer() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

void ThreadProducerPacer::Start(Step step) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->step = std::move(step);
    shared_->stopRequested = false;
    if (shared_->alive) return;  // the live producer goes on
    shared_->alive = true;
  }
  // The previous thread, if any, has ended (alive was false) and only returns.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(Run, shared_, std::ref(loop_), paceMs_);
}

void ThreadProducerPacer::Stop() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stopRequested = true;
  }
  shared_->changed.notify_all();
}

bool ThreadProducerPacer::Alive() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->alive;
}

void ThreadProducerPacer::Run(std::shared_ptr<Shared> shared, EventLoop& loop,
                              std::uint32_t paceMs) {
  using Clock = std::chrono::steady_clock;
  const auto pace = std::chrono::milliseconds(paceMs);
  std::unique_lock<std::mutex> lock(shared->mutex);
  const auto stopped = [&] { return shared->stopRequested; };
  Clock::time_point nextPost = Clock::now() + pace;
  for (;;) {
    if (shared->changed.wait_until(lock, nextPost, stopped)) break;
    if (shared->pendingStep != 0) {
      // The main thread has not run the last step yet: no second one is
      // posted behind it, and the next comes one pace after it has run.
      shared->waitingForStep = true;
      shared->changed.wait(lock, [&] { return shared->pendingStep == 0 || stopped(); });
      shared->waitingForStep = false;
      if (stopped()) break;
      nextPost = Clock::now() + pace;
      continue;
    }
    const std::uint64_t serial = ++shared->lastStep;
    shared->pendingStep = serial;
    // Paced from the post, so a step's run on the main thread costs the
    // producer no wake-up of its own. A wake-up later than a whole pace (a
    // suspended machine) starts the pace again rather than catching up.
    const Clock::time_point now = Clock::now();
    nextPost = nextPost + pace < now ? now + pace : nextPost + pace;
    lock.unlock();
    loop.PostToMainThread([shared, serial] {
      Step step;
      {
        std::lock_guard<std::mutex> guard(shared->mutex);
        if (shared->pendingStep != serial) return;  // the producer ended meanwhile
        if (!shared->stopRequested) step = shared->step;
      }
      // Outside the lock: the step may start or stop the producer itself.
      const bool goOn = step ? step() : false;
      bool wake = false;
      {
        std::lock_guard<std::mutex> guard(shared->mutex);
        if (!goOn) shared->stopRequested = true;
        if (shared->pendingStep == serial) shared->pendingStep = 0;
        wake = shared->waitingForStep || shared->stopRequested;
      }
      if (wake) shared->changed.notify_all();
    });
    lock.lock();
  }
  shared->pendingStep = 0;
  shared->alive = false;
}

}  // namespace dezor
