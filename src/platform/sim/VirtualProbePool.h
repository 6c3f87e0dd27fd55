#pragma once
// The batch test's worker pool on the event loop's clock, for tests on the
// virtual clock. It keeps the threaded pool's rules (probes in queue order, one per
// worker, PoolSizing's bounds reviewed every kPoolReviewIntervalMs) but runs each
// probe at once on the main thread and holds its worker for the probe's reported
// `elapsedMs`, delivering the outcome when that time has passed. Meant for a pinger
// that returns at once (sim::SimPinger).
#include <cstddef>
#include <deque>
#include <list>
#include <memory>

#include "core/latency/ProbePool.h"
#include "core/ports/EventLoop.h"
#include "core/ports/PingerPort.h"

namespace dezor::sim {

class VirtualProbePool final : public ProbePool {
 public:
  // Both must outlive the pool.
  VirtualProbePool(EventLoop& loop, PingerPort& pinger);
  ~VirtualProbePool() override;  // probes in flight are never delivered
  VirtualProbePool(const VirtualProbePool&) = delete;
  VirtualProbePool& operator=(const VirtualProbePool&) = delete;

  void Submit(ProbeTicket ticket, Deliver deliver) override;
  std::vector<ProbeTicket> DropQueued() override;
  ProbePoolStats Stats() const override;

  // The most probes that were ever in flight at once, and the most workers.
  std::size_t PeakBusy() const { return peakBusy_; }
  std::size_t PeakWorkers() const { return peakWorkers_; }
  std::size_t FewestWorkers() const { return fewestWorkers_; }

 private:
  struct Job {
    ProbeTicket ticket;
    Deliver deliver;
  };

  void StartWhatFits();
  void Review();

  EventLoop& loop_;
  PingerPort& pinger_;
  std::deque<Job> queue_;
  std::list<std::unique_ptr<Timer>> inFlight_;  // one timer per running probe
  std::size_t workers_;
  std::size_t peakBusy_ = 0;
  std::size_t peakWorkers_;
  std::size_t fewestWorkers_;
  std::unique_ptr<Timer> reviewTimer_;
};

}  // namespace dezor::sim
