#pragma once
// The echoes of the line in use: the last five minutes of samples (one every
// two seconds) and the figures drawn from them. A sample is a round trip in
// milliseconds, or a loss.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace dezor {

inline constexpr std::size_t kHealthWindowSamples = 150;      // 5 minutes at one echo every 2 s
inline constexpr std::size_t kHealthFirstMinuteSamples = 30;  // the first minute's baseline

struct HealthFigures {
  std::size_t samples = 0;                // in the window
  std::optional<std::uint32_t> medianMs;  // of the replies; none without a reply
  // The mean absolute difference of consecutive replies (a loss between two
  // replies does not join them); none with fewer than two replies in a row.
  std::optional<std::uint32_t> jitterMs;
  int lossPercent = 0;                    // of the samples, rounded to the nearest
};

class HealthSamples {
 public:
  using Sample = std::optional<std::uint32_t>;  // nullopt: lost

  void Add(Sample sample);
  void Clear();

  const std::deque<Sample>& Window() const { return window_; }
  HealthFigures Figures() const;
  // The median of the first minute's replies, once the first minute is full
  // (and had a reply); it stays for the rest of the connection.
  std::optional<std::uint32_t> FirstMinuteMedianMs() const { return firstMinuteMedian_; }

 private:
  std::deque<Sample> window_;
  std::size_t added_ = 0;
  std::optional<std::uint32_t> firstMinuteMedian_;
};

// The middle value of the replies of `samples` (the lower of the two middle
// ones for an even count); none without a reply.
std::optional<std::uint32_t> MedianOf(const std::deque<HealthSamples::Sample>& samples);

}  // namespace dezor
