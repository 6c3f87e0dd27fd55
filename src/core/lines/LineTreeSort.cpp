#include "core/lines/LineTreeSort.h"

#include <limits>

namespace dezor {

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
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
      return std::nullopt;
    }
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int64_t DelaySortValue(TextView delay) {
  const std::optional<std::int32_t> value = ParseDelayInteger(delay);
  return value ? *value : kUnmeasuredDelaySortValue;
}

namespace {

// Ascending: the greater goes after, anything else before. Descending: the greater
// goes first, anything else after.
template <typename Key>
int Ordered(const Key& a, const Key& b, SortDirection direction) {
  if (direction == SortDirection::Ascending) return a > b ? 1 : -1;
  return a > b ? -1 : 1;
}

}  // namespace

int CompareLineRows(const ps& a, const ps& b, const LineTreeSortState& sort) {
  if (sort.column == LineTreeColumn::Delay) {
    return Ordered(DelaySortValue(a.delay), DelaySortValue(b.delay), sort.direction);
  }
  return Ordered(LineTreeCellText(a, sort.column), LineTreeCellText(b, sort.column),
                 sort.direction);
}

}  // namespace dezor
