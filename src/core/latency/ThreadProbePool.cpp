/*
 * Workers take jobs from one queue while a reviewer thread resizes the crew. One mutex guards the
 * queue, the worker list and the counters, and a worker releases it while it runs and delivers a
 * probe. Shrinking is by request: the reviewer raises retiring_, an idle worker lowers it and
 * leaves, and a later review or the destructor joins its thread.
 */
#include "core/latency/ThreadProbePool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/latency/PoolSizing.h"

namespace dezor {

ThreadProbePool::ThreadProbePool(PingerPort& pinger) : pinger_(pinger) {
  std::lock_guard<std::mutex> lock(mutex_);
  AddWorkers(kMinProbeWorkers);
  reviewer_ = std::thread([this] { ReviewLoop(); });
}

ThreadProbePool::~ThreadProbePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    queue_.clear();
  }
  // Notified and joined with the lock released: a waiting thread must take it again to see
  // closing_ and leave.
  workChanged_.notify_all();
  closingSignal_.notify_all();
  reviewer_.join();
  // No worker is added once closing; the list is only read from here on.
  for (Worker& worker : workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
}

void ThreadProbePool::Submit(ProbeTicket ticket, Deliver deliver) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_) return;
    queue_.push_back(Job{std::move(ticket), std::move(deliver)});
  }
  workChanged_.notify_one();
}

std::vector<ProbeTicket> ThreadProbePool::DropQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ProbeTicket> dropped;
  dropped.reserve(queue_.size());
  for (Job& job : queue_) dropped.push_back(std::move(job.ticket));
  queue_.clear();
  return dropped;
}

ProbePoolStats ThreadProbePool::Stats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ProbePoolStats{alive_, busy_, queue_.size()};
}

void ThreadProbePool::AddWorkers(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // A std::list keeps the reference handed to the thread valid while other workers are added or
    // erased.
    Worker& worker = workers_.emplace_back();
    ++alive_;
    worker.thread = std::thread([this, &worker] { WorkerLoop(worker); });
  }
}

void ThreadProbePool::JoinFinishedWorkers() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (!it->finished) {
      ++it;
      continue;
    }
    // A finished worker has left its loop and only returns; joining is immediate.
    if (it->thread.joinable()) it->thread.join();
    it = workers_.erase(it);
  }
}

void ThreadProbePool::WorkerLoop(Worker& self) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workChanged_.wait(lock, [this] { return closing_ || !queue_.empty() || retiring_ > 0; });
    if (closing_) break;
    // Queued work comes before retirement: a worker woken to retire still takes a job if there is
    // one.
    if (queue_.empty()) {  // asked to retire while idle
      --retiring_;
      break;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    const ProbeOutcome outcome = RunBatchProbe(job.ticket, pinger_);
    try {
      job.deliver(outcome);
    } catch (...) {
      // The hand-over failed (out of memory): the outcome is lost, the worker lives on.
    }
    lock.lock();
    --busy_;
  }
  --alive_;
  // Set under the lock as the loop's last act, so whoever reads it under the lock can join without
  // a deadlock.
  self.finished = true;
}

void ThreadProbePool::ReviewLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (closingSignal_.wait_for(lock, std::chrono::milliseconds(kPoolReviewIntervalMs),
                                [this] { return closing_; })) {
      return;
    }
    JoinFinishedWorkers();
    const std::size_t target = ReviewedWorkerCount(busy_, queue_.size());
    // Workers asked to retire do not count as staying. With 20 alive, 5 retiring and a target of
    // 18, 15 stay, so 3 requests are withdrawn and no thread is added.
    const std::size_t staying = alive_ - retiring_;
    if (target > staying) {
      const std::size_t recalled = std::min(retiring_, target - staying);
      retiring_ -= recalled;
      AddWorkers(target - staying - recalled);
    } else if (target < staying) {
      retiring_ += staying - target;
      workChanged_.notify_all();
    }
  }
}

}  // namespace dezor
