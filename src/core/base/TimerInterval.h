#pragma once
// Timer intervals given in seconds, as the settings hold them.
#include <algorithm>
#include <cstdint>

namespace dezor {

// The longest interval a window timer takes (USER_TIMER_MAXIMUM, about 24.8 days).
inline constexpr std::uint32_t kLongestTimerIntervalMs = 0x7FFFFFFF;

// `seconds` and `extraMs` more as a timer interval in milliseconds. An interval
// longer than a timer takes is the longest one, never one wrapped around to a
// few seconds; a negative count of seconds counts as none.
constexpr std::uint32_t IntervalOfSeconds(std::int64_t seconds, std::uint32_t extraMs = 0) {
  const std::int64_t ms = std::max<std::int64_t>(seconds, 0) * 1000 + extraMs;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(ms, kLongestTimerIntervalMs));
}

}  // namespace dezor
