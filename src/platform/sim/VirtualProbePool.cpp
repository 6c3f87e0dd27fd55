/*
 * Runs each probe at once and holds back its outcome behind a timer for as long as the probe
 * reports it took. Submit queues a job, and StartWhatFits takes jobs while fewer are in flight
 * than there are workers. Each delivery and each review calls it again, so the queue keeps moving.
 */
#include "platform/sim/VirtualProbePool.h"

#include <algorithm>
#include <utility>

#include "core/latency/PoolSizing.h"

namespace dezor::sim {

VirtualProbePool::VirtualProbePool(EventLoop& loop, PingerPort& pinger)
    : loop_(loop),
      pinger_(pinger),
      workers_(kMinProbeWorkers),
      peakWorkers_(kMinProbeWorkers),
      fewestWorkers_(kMinProbeWorkers) {
  reviewTimer_ = loop_.CreateTimer("tp1", kPoolReviewIntervalMs, [this] { Review(); });
  reviewTimer_->SetEnabled(true);
}

VirtualProbePool::~VirtualProbePool() = default;

void VirtualProbePool::Submit(ProbeTicket ticket, Deliver deliver) {
  queue_.push_back(Job{std::move(ticket), std::move(deliver)});
  StartWhatFits();
}

// Takes only the waiting probes, whose callbacks are dropped uncalled; those in flight still
// deliver.
std::vector<ProbeTicket> VirtualProbePool::DropQueued() {
  std::vector<ProbeTicket> dropped;
  for (Job& job : queue_) dropped.push_back(std::move(job.ticket));
  queue_.clear();
  return dropped;
}

ProbePoolStats VirtualProbePool::Stats() const {
  return ProbePoolStats{workers_, inFlight_.size(), queue_.size()};
}

void VirtualProbePool::StartWhatFits() {
  while (inFlight_.size() < workers_ && !queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    const ProbeOutcome outcome = RunBatchProbe(job.ticket, pinger_);
    // The worker is busy for as long as the probe would have taken; a timer of
    // that interval hands the outcome over when it falls due.
    inFlight_.push_back(nullptr);
    // The closure needs its own place in the list before the timer exists, hence the null entry;
    // list iterators stay valid while other probes come and go. The interval is at least 1 because
    // a timer of 0 would never fire on the virtual loop and would hold its worker for ever.
    const auto slot = std::prev(inFlight_.end());
    *slot = loop_.CreateTimer(
        "probe", std::max<std::uint32_t>(outcome.elapsedMs, 1),
        [this, slot, outcome, deliver = std::move(job.deliver)] {
          const Deliver handOver = deliver;  // the timer and this closure go next
          // Erased before delivery, so the worker already counts as free if the callback submits
          // another probe.
          inFlight_.erase(slot);
          handOver(outcome);
          StartWhatFits();
        });
    (*slot)->SetEnabled(true);
    peakBusy_ = std::max(peakBusy_, inFlight_.size());
  }
}

void VirtualProbePool::Review() {
  // Never fewer workers than running probes: with 5 in flight, a reviewed count of 3 still gives
  // 5.
  workers_ = std::max(ReviewedWorkerCount(inFlight_.size(), queue_.size()), inFlight_.size());
  peakWorkers_ = std::max(peakWorkers_, workers_);
  fewestWorkers_ = std::min(fewestWorkers_, workers_);
  StartWhatFits();
}

}  // namespace dezor::sim
