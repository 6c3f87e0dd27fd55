#pragma once
// The line a batch test found fastest: the row of the tree with the lowest
// measured delay, ties going to the earlier row. Rows not measured ("NA") and
// rows that gave no reply (a failure label) never count.
#include <cstddef>
#include <optional>

#include "core/lines/LineTree.h"

namespace dezor {

// The display position of the fastest row; none when no row was measured.
std::optional<std::size_t> FastestRow(const LineTree& tree);

}  // namespace dezor
