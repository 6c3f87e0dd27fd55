#pragma once
// How a row of the line tree is painted. The window fills every cell of the row,
// widened by kRowBandOverhang pixels to the left and right so the row reads as one
// band, before the tree draws the cell's text.
//
// 1. The focused row is light blue with bold blue text.
// 2. Then by `delay`: "NA" (untested) keeps what step 1 gave; a failure label is
//    grey; any other text is a latency band by its integer value (a text that is not
//    a number counts as 0): 0..200 light green, 201..250 yellow green, 251..300 pale
//    yellow, above 300 yellow; a negative value keeps what step 1 gave. The focused
//    row keeps its bold blue text on the band colour.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/lines/LineRecord.h"

namespace dezor {

// Colours as 0xRRGGBB.
using RgbValue = std::uint32_t;

inline constexpr RgbValue kFocusedRowFill = 0x64C8FF;  // light blue
inline constexpr RgbValue kFocusedRowText = 0x0000FF;  // blue, drawn bold
inline constexpr RgbValue kDelayBandFast = 0xAAFF9B;   // 0 to 200 ms: light green
inline constexpr RgbValue kDelayBandGood = 0xC8FF96;   // 201 to 250: yellow green
inline constexpr RgbValue kDelayBandFair = 0xE1FF8C;   // 251 to 300: pale yellow
inline constexpr RgbValue kDelayBandSlow = 0xF0FF8C;   // above 300: yellow
inline constexpr RgbValue kNoReplyFill = 0xA4A2A5;     // failure labels: grey

inline constexpr int kRowBandOverhang = 4;

struct RowPaint {
  std::optional<RgbValue> fill;        // empty: the tree's normal background
  std::optional<RgbValue> textColour;  // empty: the tree's normal text colour
  bool boldText = false;

  bool operator==(const RowPaint&) const = default;
};

// True for the texts a line that did not answer shows: the batch test's failure
// label in every language ("禁ping", "Unknown") and the timed-out text ("超时",
// Traditional "超時").
bool IsNoReplyDelay(TextView delay);

RowPaint PaintForRow(const ps& row, bool focused);

}  // namespace dezor
