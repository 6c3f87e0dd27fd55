#pragma once
// What the batch test tells the window that shows the line tree and the test's
// button. Called on the main thread.
#include <cstddef>

#include "core/base/Text.h"

namespace dezor {

class BatchTestView {
 public:
  virtual ~BatchTestView() = default;
  // A probe's result changed the row at this display position: repaint it now.
  virtual void RowChanged(std::size_t displayIndex) = 0;
  // The tree was re-sorted: repaint every row.
  virtual void TreeResorted() = 0;
  // The start/pause button's caption changed.
  virtual void SpeedButtonCaptionChanged(const Text& caption) = 0;
};

}  // namespace dezor
