#pragma once
// The producer's walk over the line tree, one row per step, in display order: a
// pass starts at the first row and ends after the row that is last when it is
// taken; an empty tree makes a pass of one step without a row. The next row is
// chosen right after a row is taken, like following the tree's own links, so a
// re-sort between two steps moves the walk with the row it stands on.
#include <optional>

#include "core/lines/LineTree.h"

namespace dezor {

class ProducerWalk {
 public:
  struct Step {
    std::optional<LineNodeId> row;  // the row to probe, if the tree has one
    bool passEnded = false;         // this was the pass's last step
  };

  // Takes this step's row and chooses the next one.
  Step Advance(const LineTree& tree);
  // The next step begins a pass at the first row.
  void Restart() { next_.reset(); }

 private:
  std::optional<LineNodeId> next_;  // empty: the first row
};

}  // namespace dezor
