/*
 * Keeps a sliding window of samples and works the figures out afresh from it on each call; only
 * the first minute's median is stored.
 */
#include "core/health/HealthSamples.h"

#include <algorithm>
#include <vector>

namespace dezor {

std::optional<std::uint32_t> MedianOf(const std::deque<HealthSamples::Sample>& samples) {
  std::vector<std::uint32_t> replies;
  for (const HealthSamples::Sample& sample : samples) {
    if (sample) replies.push_back(*sample);
  }
  if (replies.empty()) return std::nullopt;
  // Four replies give index 1, the lower middle. nth_element reorders only this copy; the window
  // keeps its order, which the jitter depends on.
  const auto middle = replies.begin() + static_cast<std::ptrdiff_t>((replies.size() - 1) / 2);
  std::nth_element(replies.begin(), middle, replies.end());
  return *middle;
}

void HealthSamples::Add(Sample sample) {
  window_.push_back(sample);
  if (window_.size() > kHealthWindowSamples) window_.pop_front();
  ++added_;
  // Equality makes this happen once until Clear, while the window still holds exactly the first 30
  // samples.
  if (added_ == kHealthFirstMinuteSamples) firstMinuteMedian_ = MedianOf(window_);
}

void HealthSamples::Clear() {
  window_.clear();
  added_ = 0;
  firstMinuteMedian_.reset();
}

HealthFigures HealthSamples::Figures() const {
  HealthFigures figures;
  figures.samples = window_.size();
  figures.medianMs = MedianOf(window_);
  std::uint64_t differences = 0;
  std::size_t pairs = 0;
  std::size_t lost = 0;
  Sample previous;
  for (const Sample& sample : window_) {
    if (!sample) ++lost;
    if (sample && previous) {
      differences += *sample > *previous ? *sample - *previous : *previous - *sample;
      ++pairs;
    }
    // Losses are remembered too, so 20, loss, 30 makes no pair, while 20, 24, 21 gives (4 + 3) / 2
    // = 3.
    previous = sample;
  }
  if (pairs > 0) figures.jitterMs = static_cast<std::uint32_t>(differences / pairs);
  if (!window_.empty()) {
    // Adding half the count rounds to the nearest: 1 lost of 30 is 115 / 30 = 3.
    figures.lossPercent = static_cast<int>((lost * 100 + window_.size() / 2) / window_.size());
  }
  return figures;
}

}  // namespace dezor
