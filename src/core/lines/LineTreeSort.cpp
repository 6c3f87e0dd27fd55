/*
 * Orders line rows by one column through a bottom-up merge sort that works on positions and leaves
 * the records in place. Sort keys are taken from the records once, before merging, so a delay is
 * not parsed again at each comparison. The single-pair comparison and the bulk sort share one
 * rule, which keeps their results in agreement, ties included.
 */
#include "core/lines/LineTreeSort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace dezor {

// The direction flips even when another column is clicked; it is shared by the columns and not
// remembered for each.
void LineTreeSortState::HeaderClick(LineTreeColumn clicked) {
  column = clicked;
  direction = direction == SortDirection::Ascending ? SortDirection::Descending
                                                    : SortDirection::Ascending;
}

std::optional<std::int32_t> ParseDelayInteger(TextView delay) {
  bool negative = false;
  if (!delay.empty() && (delay.front() == u'+' || delay.front() == u'-')) {
    negative = delay.front() == u'-';
    delay.remove_prefix(1);
  }
  if (delay.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char16_t c : delay) {
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    // The bound is one above the largest positive value so that "-2147483648" can pass; the check
    // after the loop refuses the same digits without a minus.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
      return std::nullopt;
    }
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Texts that do not parse share one key, so among themselves they count as ties.
std::int64_t DelaySortValue(TextView delay) {
  const std::optional<std::int32_t> value = ParseDelayInteger(delay);
  return value ? *value : kUnmeasuredDelaySortValue;
}

namespace {

// Ascending: the greater goes after, anything else before. Descending: the greater
// goes first, anything else after.
template <typename Key>
int Ordered(const Key& a, const Key& b, SortDirection direction) {
  // Equal keys never give 0. Ascending, the left one stays first; descending, the right one goes
  // first, so equal rows come out reversed: positions 0, 1, 2 become 2, 1, 0. Because each of two
  // equal keys can be placed before the other, this rule is no strict weak ordering and does not
  // suit std::sort.
  if (direction == SortDirection::Ascending) return a > b ? 1 : -1;
  return a > b ? -1 : 1;
}

// The merge sort over positions, comparing their keys as CompareLineRows compares
// the records they come from.
template <typename Key>
std::vector<std::uint32_t> MergeOrder(const std::vector<Key>& keys, SortDirection direction) {
  const std::size_t count = keys.size();
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::vector<std::uint32_t> scratch(count);
  // Bottom-up: merge runs of width 1, 2, 4, ... from `order` into `scratch`, then swap.
  for (std::size_t width = 1; width < count; width *= 2) {
    std::size_t out = 0;
    for (std::size_t left = 0; left < count; left += 2 * width) {
      // Both bounds are clamped for a short tail: with 5 rows and width 1, the last run is 4 to 5
      // with an empty right half, and is simply copied.
      const std::size_t middle = std::min(left + width, count);
      const std::size_t right = std::min(left + 2 * width, count);
      std::size_t i = left;
      std::size_t j = middle;
      while (i < middle && j < right) {
        if (Ordered(keys[order[i]], keys[order[j]], direction) < 0) {
          scratch[out++] = order[i++];
        } else {
          scratch[out++] = order[j++];
        }
      }
      while (i < middle) scratch[out++] = order[i++];
      while (j < right) scratch[out++] = order[j++];
    }
    // The merged runs become the input of the next pass, and the old input is overwritten.
    order.swap(scratch);
  }
  return order;
}

}  // namespace

int CompareLineRows(const ps& a, const ps& b, const LineTreeSortState& sort) {
  if (sort.column == LineTreeColumn::Delay) {
    return Ordered(DelaySortValue(a.delay), DelaySortValue(b.delay), sort.direction);
  }
  return Ordered(LineTreeCellText(a, sort.column), LineTreeCellText(b, sort.column),
                 sort.direction);
}

std::vector<std::uint32_t> SortedLineOrder(const std::vector<const ps*>& records,
                                           const LineTreeSortState& sort) {
  if (sort.column == LineTreeColumn::Delay) {
    std::vector<std::int64_t> keys;
    keys.reserve(records.size());
    for (const ps* record : records) keys.push_back(DelaySortValue(record->delay));
    return MergeOrder(keys, sort.direction);
  }
  // These views refer to the records' own texts, so the records must stay unchanged until the
  // merge is done.
  std::vector<TextView> keys;
  keys.reserve(records.size());
  for (const ps* record : records) keys.push_back(LineTreeCellText(*record, sort.column));
  return MergeOrder(keys, sort.direction);
}

}  // namespace dezor
