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
  std::unique_lock<std::mutex> lock(shared->mutex);
  const auto stopped = [&] { return shared->stopRequested; };
  for (;;) {
    if (shared->changed.wait_for(lock, std::chrono::milliseconds(paceMs), stopped)) break;
    const std::uint64_t serial = ++shared->lastStep;
    shared->pendingStep = serial;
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
      {
        std::lock_guard<std::mutex> guard(shared->mutex);
        if (!goOn) shared->stopRequested = true;
        if (shared->pendingStep == serial) shared->pendingStep = 0;
      }
      shared->changed.notify_all();
    });
    lock.lock();
    shared->changed.wait(lock, [&] { return shared->pendingStep == 0 || shared->stopRequested; });
    if (shared->stopRequested) break;
  }
  shared->pendingStep = 0;
  shared->alive = false;
}

}  // namespace dezor
