/*
 * Chooses a row's paint in layers: the focus sets fill and text first, then the delay may replace
 * the fill alone.
 */
#include "core/lines/LineTreeColours.h"

#include <array>

#include "core/lines/LineTreeSort.h"

namespace dezor {

bool IsNoReplyDelay(TextView delay) {
  static constexpr std::array<TextView, 4> kLabels{u"禁ping", u"Unknown", u"超时", u"超時"};
  for (const TextView label : kLabels) {
    if (delay == label) return true;
  }
  return false;
}

RowPaint PaintForRow(const ps& row, bool focused) {
  RowPaint paint;
  if (focused) {
    paint.fill = kFocusedRowFill;
    paint.textColour = kFocusedRowText;
    paint.boldText = true;
  }
  if (row.delay == u"NA") return paint;
  // Labels must be caught before the number is read, since a text that is not a number becomes 0
  // and would land in the fast band.
  if (IsNoReplyDelay(row.delay)) {
    paint.fill = kNoReplyFill;
    return paint;
  }
  const std::int32_t value = ParseDelayInteger(row.delay).value_or(0);
  // "-5" leaves the row as the focus step painted it.
  if (value < 0) return paint;
  if (value <= 200) {
    paint.fill = kDelayBandFast;
  } else if (value <= 250) {
    paint.fill = kDelayBandGood;
  } else if (value <= 300) {
    paint.fill = kDelayBandFair;
  } else {
    paint.fill = kDelayBandSlow;
  }
  return paint;
}

}  // namespace dezor
