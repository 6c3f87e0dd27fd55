#pragma once
// How many workers the batch test's pool keeps: never fewer than 10 (even when
// idle), never more than 40, reviewed every 2000 ms. At a review the pool moves to
// one worker per probe in flight or waiting, within those bounds; between reviews
// waiting probes wait for a free worker.
#include <cstddef>
#include <cstdint>

namespace dezor {

inline constexpr std::size_t kMinProbeWorkers = 10;
inline constexpr std::size_t kMaxProbeWorkers = 40;
inline constexpr std::uint32_t kPoolReviewIntervalMs = 2000;

std::size_t ReviewedWorkerCount(std::size_t busy, std::size_t queued);

}  // namespace dezor
