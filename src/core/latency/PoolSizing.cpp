/*
 * Clamps the demand to the bounds: 12 busy plus 9 queued gives 21.
 */
#include "core/latency/PoolSizing.h"

#include <algorithm>

namespace dezor {

std::size_t ReviewedWorkerCount(std::size_t busy, std::size_t queued) {
  return std::clamp(busy + queued, kMinProbeWorkers, kMaxProbeWorkers);
}

}  // namespace dezor
