#pragma once
// The quality window's graph of the last five minutes, laid out in a box of
// any size: the round trips as lines (a loss breaks the line), the losses as
// marks along the bottom, the newest sample at the right edge, and the scale
// of the vertical axis with its grid lines.
#include <cstdint>
#include <deque>
#include <vector>

#include "core/health/HealthSamples.h"

namespace dezor {

struct GraphPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GraphPoint&) const = default;
};

struct HealthGraphPlot {
  std::uint32_t scaleMs = 0;                  // the round trip at the top edge
  std::vector<std::uint32_t> gridMs;          // values of the grid lines, bottom up
  std::vector<int> gridY;                     // their heights in the box
  std::vector<std::vector<GraphPoint>> lines; // runs of consecutive replies
  std::vector<int> lossX;                     // where each loss is marked
};

// The top of the scale: the highest round trip rounded up to 50 ms, at least 100 ms.
std::uint32_t HealthGraphScaleMs(const std::deque<HealthSamples::Sample>& samples);

// The plot in a box `width` × `height` (y grows downwards, 0 at the top).
HealthGraphPlot PlotHealth(const std::deque<HealthSamples::Sample>& samples, int width, int height);

}  // namespace dezor
