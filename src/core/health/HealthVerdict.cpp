/*
 * Tries its rules in order and lets the first match decide, keeping no state between calls.
 */
#include "core/health/HealthVerdict.h"

namespace dezor {

HealthVerdict JudgeHealth(const HealthFigures& figures, std::optional<std::uint32_t> firstMinuteMedianMs,
                          std::uint32_t silentMs) {
  // Comes before the median test, so a line that has never answered moves from measuring to no
  // signal.
  if (silentMs >= kNoSignalMs) return HealthVerdict::NoSignal;
  if (!figures.medianMs) return HealthVerdict::Measuring;
  if (figures.samples >= kLossJudgedFromSamples && figures.lossPercent >= kUnstableLossPercent) {
    return HealthVerdict::Unstable;
  }
  if (figures.jitterMs && *figures.jitterMs >= kUnstableJitterMs) return HealthVerdict::Unstable;
  // Both conditions must hold: 12 ms growing to 25 doubles but rises only 13, so it stays stable;
  // 15 growing to 35 is unstable.
  if (firstMinuteMedianMs && *figures.medianMs >= kUnstableMedianFactor * *firstMinuteMedianMs &&
      *figures.medianMs >= *firstMinuteMedianMs + kUnstableMedianRiseMs) {
    return HealthVerdict::Unstable;
  }
  return HealthVerdict::Stable;
}

TextView VerdictName(HealthVerdict verdict) {
  switch (verdict) {
    case HealthVerdict::Measuring:
      return u"measuring";
    case HealthVerdict::Stable:
      return u"stable";
    case HealthVerdict::Unstable:
      return u"unstable";
    case HealthVerdict::NoSignal:
      return u"no signal";
  }
  return u"?";
}

}  // namespace dezor
