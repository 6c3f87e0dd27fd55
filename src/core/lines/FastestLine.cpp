/*
 * Scans the tree once in display order, keeping the smallest non-negative delay that reads as an
 * integer.
 */
#include "core/lines/FastestLine.h"

#include "core/base/TextNumber.h"

namespace dezor {

std::optional<std::size_t> FastestRow(const LineTree& tree) {
  std::optional<std::size_t> fastest;
  int lowest = 0;
  for (std::size_t i = 0; i < tree.Size(); ++i) {
    const std::optional<int> delay = TextToInt(tree.At(i).record.delay);
    if (!delay || *delay < 0) continue;
    // Until a row is chosen, `lowest` holds no measurement.
    if (!fastest || *delay < lowest) {
      fastest = i;
      lowest = *delay;
    }
  }
  return fastest;
}

}  // namespace dezor
