#pragma once
// How the line in use is doing, judged from its echoes. Health only informs:
// what ends a connection is the drop watcher.
#include <cstdint>
#include <optional>
#include "core/base/Text.h"
#include "core/health/HealthSamples.h"

namespace dezor {

enum class HealthVerdict {
  Measuring,  // connected, nothing judged yet
  Stable,
  Unstable,   // losses, jitter, or a round trip grown since the first minute
  NoSignal,   // no reply for a while
};

// The thresholds.
inline constexpr int kUnstableLossPercent = 5;
inline constexpr std::uint32_t kUnstableJitterMs = 30;
inline constexpr std::uint32_t kUnstableMedianFactor = 2;  // times the first minute's median
// ... and at least this much above it, so that 1 ms growing to 2 ms on a
// near line is no verdict.
inline constexpr std::uint32_t kUnstableMedianRiseMs = 20;
inline constexpr std::uint32_t kNoSignalMs = 10000;
// Losses count once this many samples are in: one lost first echo is no verdict.
inline constexpr std::size_t kLossJudgedFromSamples = 10;

// `silentMs`: how long no reply has come, since the last reply or, before the
// first, since probing began.
HealthVerdict JudgeHealth(const HealthFigures& figures, std::optional<std::uint32_t> firstMinuteMedianMs,
                          std::uint32_t silentMs);

// "measuring", "stable", "unstable", "no signal": for the log.
TextView VerdictName(HealthVerdict verdict);

}  // namespace dezor
