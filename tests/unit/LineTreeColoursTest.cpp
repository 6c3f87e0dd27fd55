#include <gtest/gtest.h>

#include "core/lines/LineTreeColours.h"

namespace dezor {
namespace {

ps WithDelay(Text delay) {
  ps row;
  row.delay = std::move(delay);
  return row;
}

TEST(LineTreeColoursTest, DelayBandsAndLabels) {
  struct Case {
    Text delay;
    std::optional<RgbValue> fill;  // of a row that is not focused
  };
  const Case cases[] = {
      {u"0", 0xAAFF9B},   {u"200", 0xAAFF9B}, {u"201", 0xC8FF96}, {u"250", 0xC8FF96},
      {u"251", 0xE1FF8C}, {u"300", 0xE1FF8C}, {u"301", 0xF0FF8C}, {u"4000", 0xF0FF8C},
      // Untested: the tree's own background.
      {u"NA", std::nullopt},
      // No reply, in every language, and the timed-out text: grey.
      {u"禁ping", 0xA4A2A5}, {u"Unknown", 0xA4A2A5}, {u"超时", 0xA4A2A5}, {u"超時", 0xA4A2A5},
      // Any other text counts as 0; a negative number keeps the background.
      {u"abc", 0xAAFF9B}, {u"", 0xAAFF9B}, {u"-1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.delay));
    const RowPaint paint = PaintForRow(WithDelay(c.delay), /*focused=*/false);
    EXPECT_EQ(paint.fill, c.fill);
    EXPECT_EQ(paint.textColour, std::nullopt);
    EXPECT_FALSE(paint.boldText);
  }
}

TEST(LineTreeColoursTest, FocusedRowIsLightBlueWithBoldBlueTextUnderItsBand) {
  struct Case {
    Text delay;
    RgbValue fill;
  };
  const Case cases[] = {
      {u"NA", 0x64C8FF},     // untested: stays light blue
      {u"-1", 0x64C8FF},     // negative: the brush is left as it was
      {u"250", 0xC8FF96},    // a band colour covers the light blue
      {u"Unknown", 0xA4A2A5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.delay));
    EXPECT_EQ(PaintForRow(WithDelay(c.delay), /*focused=*/true),
              (RowPaint{c.fill, RgbValue{0x0000FF}, true}));
  }
}

}  // namespace
}  // namespace dezor
