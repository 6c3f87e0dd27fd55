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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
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

// The display order that `sort` gives rows whose records are `records`, as they
// stand: the k-th entry is the position in `records` of the row that goes k-th.
// A bottom-up merge sort by `CompareLineRows`: it needs no strict ordering from
// the comparison (which cannot give one, as it never reports equality) and is
// deterministic, so the same rows always end in the same order. Each record's
// sort key is read once, and only positions move while sorting.
std::vector<std::uint32_t> SortedLineOrder(const std::vector<const ps*>& records,
                                           const LineTreeSortState& sort);

// Puts `items` in `order` (as SortedLineOrder gives it), in place: every item is
// moved about once, whatever its size.
template <typename Item>
void ApplyLineOrder(std::vector<Item>& items, std::vector<std::uint32_t> order) {
  // Follows each cycle of the permutation from its first position; a position
  // whose item is in place is marked by pointing at itself.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    Item first = std::move(items[start]);
    std::size_t to = start;
    for (;;) {
      const std::size_t from = order[to];
      order[to] = static_cast<std::uint32_t>(to);
      if (from == start) {
        items[to] = std::move(first);
        break;
      }
      items[to] = std::move(items[from]);
      to = from;
    }
  }
}

// Orders `items` by `CompareLineRows` of their records, which `recordOf(item)`
// returns (see SortedLineOrder).
template <typename Item, typename RecordOf>
void SortLineRows(std::vector<Item>& items, const LineTreeSortState& sort, RecordOf recordOf) {
  if (items.size() < 2) return;
  std::vector<const ps*> records;
  records.reserve(items.size());
  for (const Item& item : items) records.push_back(&recordOf(item));
  ApplyLineOrder(items, SortedLineOrder(records, sort));
}

}  // namespace dezor
