/*
 * Lays the samples out as pixel positions, without drawing anything. PlotHealth takes the scale
 * from the highest reply, puts the grid lines at quarters of it, then walks the samples once,
 * gathering replies into a run that a loss closes.
 */
#include "core/health/HealthGraph.h"

#include <algorithm>

namespace dezor {

namespace {

constexpr std::uint32_t kScaleStepMs = 50;
constexpr std::uint32_t kLowestScaleMs = 100;
constexpr int kGridLines = 4;

}  // namespace

std::uint32_t HealthGraphScaleMs(const std::deque<HealthSamples::Sample>& samples) {
  std::uint32_t highest = 0;
  for (const HealthSamples::Sample& sample : samples) {
    if (sample) highest = std::max(highest, *sample);
  }
  // Rounds up in whole steps: 101 gives 150 / 50 * 50 = 150, and 150 stays 150. Without replies
  // the 0 is lifted to the lowest scale, so PlotHealth never divides by zero.
  const std::uint32_t rounded = (highest + kScaleStepMs - 1) / kScaleStepMs * kScaleStepMs;
  return std::max(kLowestScaleMs, rounded);
}

HealthGraphPlot PlotHealth(const std::deque<HealthSamples::Sample>& samples, int width, int height) {
  HealthGraphPlot plot;
  plot.scaleMs = HealthGraphScaleMs(samples);
  if (width <= 1 || height <= 1) return plot;
  const auto yOf = [&](std::uint32_t ms) {
    // The 64-bit product cannot overflow. With height 101 and scale 200, 50 ms lies 25 above the
    // bottom, at y = 75.
    return height - 1 - static_cast<int>(static_cast<std::int64_t>(ms) * (height - 1) / plot.scaleMs);
  };
  for (int line = 1; line <= kGridLines; ++line) {
    const std::uint32_t ms = plot.scaleMs * static_cast<std::uint32_t>(line) / kGridLines;
    plot.gridMs.push_back(ms);
    plot.gridY.push_back(yOf(ms));
  }
  // Sample i of the full window sits at i / (window - 1) of the width; a
  // window not yet full starts further right, so the newest is always at the
  // right edge.
  const std::size_t offset = kHealthWindowSamples - std::min(samples.size(), kHealthWindowSamples);
  std::vector<GraphPoint> run;
  for (std::size_t i = 0; i < samples.size() && i < kHealthWindowSamples; ++i) {
    const int x = static_cast<int>(static_cast<std::int64_t>(offset + i) * (width - 1) /
                                   static_cast<std::int64_t>(kHealthWindowSamples - 1));
    if (samples[i]) {
      run.push_back({x, yOf(*samples[i])});
      continue;
    }
    plot.lossX.push_back(x);
    if (!run.empty()) plot.lines.push_back(std::move(run));
    // A moved-from vector has no promised content, so it is emptied before reuse.
    run.clear();
  }
  if (!run.empty()) plot.lines.push_back(std::move(run));
  return plot;
}

}  // namespace dezor
