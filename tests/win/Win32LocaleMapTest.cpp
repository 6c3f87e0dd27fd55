#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "platform/win32/Win32LocaleMap.h"

namespace dezor::win32 {
namespace {

// Each position holds either the character itself or its counterpart in the other script:
// Windows converts, Wine hands the text back unconverted.
void ExpectPositionwiseMapping(const std::optional<Text>& mapped, TextView from, TextView to) {
  ASSERT_TRUE(mapped.has_value());
  ASSERT_EQ(mapped->size(), from.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    EXPECT_TRUE((*mapped)[i] == from[i] || (*mapped)[i] == to[i]) << "position " << i;
  }
}

TEST(Win32LocaleMapTest, MapsPositionByPositionAndKeepsOtherCharacters) {
  Win32LocaleMap map;
  const Text simplified = u"Dezor体国发v2.1线路 123";
  const Text traditional = u"Dezor體國發v2.1線路 123";
  ExpectPositionwiseMapping(map.MapToTraditional(simplified), simplified, traditional);
  ExpectPositionwiseMapping(map.MapToSimplified(traditional), traditional, simplified);
}

TEST(Win32LocaleMapTest, EmptyAndLongTexts) {
  Win32LocaleMap map;
  EXPECT_EQ(map.MapToTraditional(u""), Text());
  const Text longText(5000, u'线');
  ExpectPositionwiseMapping(map.MapToTraditional(longText), longText, Text(5000, u'線'));
}

TEST(Win32LocaleMapTest, ConverterOnTheSystemMappingGivesTraditionalText) {
  Win32LocaleMap map;
  const ChineseConverter converter(&map);
  // Whether the system mapping passed its probe or the table stands in (Wine), the
  // result is the same Traditional text of the same length.
  EXPECT_EQ(converter.ToTraditional(u"体国发 Dezor v2.1 线路123"), u"體國發 Dezor v2.1 線路123");
  EXPECT_EQ(converter.ToSimplified(u"體國發 線路"), u"体国发 线路");
  if (!converter.UsesSystemToTraditional()) {
    EXPECT_EQ(converter.ToTraditional(u"欢迎使用"), u"歡迎使用");
  }
}

}  // namespace
}  // namespace dezor::win32
