#pragma once
// How the line tree orders its rows: the header's sort column and direction, the
// comparison of two rows, and the sort itself.
//
// The comparison never reports equality. Text columns compare by UTF-16 code units
// (letter case significant); the delay column compares `delay` as a decimal integer,
// with any other text ("NA", a failure label) counted as 37000000, so untested and
// failed lines sink to the bottom of an ascending sort. Ascending puts the greater
// row after (equal rows: the first stays first); descending puts it first (equal
// rows: the first goes after).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/Text.h"
#include "core/lines/LineRecord.h"
#include "core/lines/LineTreeColumns.h"

namespace dezor {

enum class SortDirection { Ascending, Descending };

// The header's sort state: column 1 ascending until the user or the batch test
// changes it.
struct LineTreeSortState {
  LineTreeColumn column = LineTreeColumn::Delay;
  SortDirection direction = SortDirection::Ascending;

  // A click on a column header: that column becomes the sort column and the
  // direction flips, whichever column was sorted before.
  void HeaderClick(LineTreeColumn clicked);

  bool operator==(const LineTreeSortState&) const = default;
};

// What a delay text that is not a decimal integer counts as when sorting.
inline constexpr std::int64_t kUnmeasuredDelaySortValue = 37000000;

// A decimal integer (optional sign, digits only) within 32 bits; nothing for any
// other text.
std::optional<std::int32_t> ParseDelayInteger(TextView delay);

// The sort key of a `delay` text.
std::int64_t DelaySortValue(TextView delay);

// -1 when `a` goes before `b`, 1 when it goes after; never 0.
int CompareLineRows(const ps& a, const ps& b, const LineTreeSortState& sort);

// Orders `items` by `CompareLineRows` of their records, which `recordOf(item)`
// returns. A merge sort: it needs no strict ordering from the comparison (which
// cannot give one, as it never reports equality) and is deterministic, so the
// same rows always end in the same order.
template <typename Item, typename RecordOf>
void SortLineRows(std::vector<Item>& items, const LineTreeSortState& sort, RecordOf recordOf) {
  const std::size_t count = items.size();
  if (count < 2) return;
  std::vector<Item> scratch;
  scratch.reserve(count);
  // Bottom-up: merge runs of width 1, 2, 4, ... from `items` into `scratch`, then swap.
  for (std::size_t width = 1; width < count; width *= 2) {
    scratch.clear();
    for (std::size_t left = 0; left < count; left += 2 * width) {
      const std::size_t middle = std::min(left + width, count);
      const std::size_t right = std::min(left + 2 * width, count);
      std::size_t i = left;
      std::size_t j = middle;
      while (i < middle && j < right) {
        if (CompareLineRows(recordOf(items[i]), recordOf(items[j]), sort) < 0) {
          scratch.push_back(std::move(items[i++]));
        } else {
          scratch.push_back(std::move(items[j++]));
        }
      }
      while (i < middle) scratch.push_back(std::move(items[i++]));
      while (j < right) scratch.push_back(std::move(items[j++]));
    }
    items.swap(scratch);
  }
}

}  // namespace dezor
