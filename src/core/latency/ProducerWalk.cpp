#include "core/latency/ProducerWalk.h"

namespace dezor {

ProducerWalk::Step ProducerWalk::Advance(const LineTree& tree) {
  Step step;
  // A row that left the tree (only a listing removes rows, and none runs during a
  // test) ends the pass.
  if (!next_) {
    step.row = tree.First();
  } else if (tree.IndexOf(*next_)) {
    step.row = next_;
  }
  next_ = step.row ? tree.Next(*step.row) : std::nullopt;
  step.passEnded = !next_;
  return step;
}

}  // namespace dezor
