#pragma once
// The batch test's worker pool on real threads: kMinProbeWorkers threads from the
// start, grown up to kMaxProbeWorkers and shrunk back by a review thread every
// kPoolReviewIntervalMs (PoolSizing). Each worker runs one probe at a time with the
// shared pinger, which gives every call its own probe.
//
// Destroying the pool drops the queued probes and waits for the running ones (at
// most one echo time-out); their outcomes are still delivered, so whatever
// `deliver` reaches (the main thread's event loop) must outlive the pool.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "core/latency/ProbePool.h"
#include "core/ports/PingerPort.h"

namespace dezor {

class ThreadProbePool final : public ProbePool {
 public:
  explicit ThreadProbePool(PingerPort& pinger);
  ~ThreadProbePool() override;
  ThreadProbePool(const ThreadProbePool&) = delete;
  ThreadProbePool& operator=(const ThreadProbePool&) = delete;

  void Submit(ProbeTicket ticket, Deliver deliver) override;
  std::vector<ProbeTicket> DropQueued() override;
  ProbePoolStats Stats() const override;

 private:
  struct Job {
    ProbeTicket ticket;
    Deliver deliver;
  };
  struct Worker {
    std::thread thread;
    bool finished = false;
  };

  void AddWorkers(std::size_t count);  // with the lock held
  void JoinFinishedWorkers();          // with the lock held
  void WorkerLoop(Worker& self);
  void ReviewLoop();

  PingerPort& pinger_;
  mutable std::mutex mutex_;
  std::condition_variable workChanged_;
  std::condition_variable closingSignal_;
  std::deque<Job> queue_;
  std::list<Worker> workers_;
  std::size_t alive_ = 0;
  std::size_t busy_ = 0;
  std::size_t retiring_ = 0;  // idle workers asked to end
  bool closing_ = false;
  std::thread reviewer_;
};

}  // namespace dezor
