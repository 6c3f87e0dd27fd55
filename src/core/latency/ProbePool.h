#pragma once
// The batch test's worker pool: probes queued in order, taken by at least
// kMinProbeWorkers and at most kMaxProbeWorkers workers, one probe per worker at a
// time. The threaded pool runs them on real threads; a test pool runs them on the
// event loop's virtual clock.
#include <cstddef>
#include <functional>
#include <vector>

#include "core/latency/BatchProbe.h"

namespace dezor {

struct ProbePoolStats {
  std::size_t workers = 0;  // workers alive
  std::size_t busy = 0;     // probes in flight
  std::size_t queued = 0;   // probes waiting for a worker
};

class ProbePool {
 public:
  // Receives a probe's outcome on the thread of the worker that ran it.
  using Deliver = std::function<void(const ProbeOutcome&)>;

  virtual ~ProbePool() = default;  // drops queued probes and waits for running ones

  // Queues a probe; a worker runs it later (RunBatchProbe) and passes the outcome to
  // `deliver`. Probes are taken in the order they were queued.
  virtual void Submit(ProbeTicket ticket, Deliver deliver) = 0;
  // Removes the probes that no worker has taken yet and returns them; they are
  // never run and never delivered.
  virtual std::vector<ProbeTicket> DropQueued() = 0;
  virtual ProbePoolStats Stats() const = 0;
};

}  // namespace dezor
