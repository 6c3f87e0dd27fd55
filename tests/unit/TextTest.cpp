/*
 * Checks conversion between UTF-8, raw bytes and the UTF-16 Text.
 */
#include <gtest/gtest.h>

#include "core/base/Text.h"

namespace dezor {
namespace {

TEST(TextTest, Utf8RoundTripKeepsChineseAndSupplementaryCharacters) {
  const std::string utf8 = "Dezor 加速器 \xF0\x9F\x8E\xAE";  // U+1F3AE needs a surrogate pair
  const Text text = Utf8ToText(utf8);
  EXPECT_EQ(text, u"Dezor 加速器 \U0001F3AE");
  // Counted in UTF-16 units: six for "Dezor ", three Chinese characters, a space and two
  // surrogates.
  EXPECT_EQ(text.size(), 12u);
  EXPECT_EQ(TextToUtf8(text), utf8);
}

TEST(TextTest, MalformedUtf8BecomesReplacementCharacters) {
  struct Case { std::string in; Text out; };
  const Case cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},            // invalid lead byte
      {"\xE4\xB8", u"\uFFFD\uFFFD"},         // truncated sequence
      {"\xC0\xAF", u"\uFFFD"},               // overlong encoding
      {"\xED\xA0\x80", u"\uFFFD"},           // encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToText(c.in), c.out) << c.in;
}

TEST(TextTest, LoneSurrogateEncodesAsReplacement) {
  EXPECT_EQ(TextToUtf8(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The explicit length keeps the leading zero byte, which would otherwise end the string. Bytes
// from 0x80 up must not be sign-extended: 0xFF becomes U+00FF, not U+FFFF.
TEST(TextTest, BytesToTextMapsEachByteToOneCharacter) {
  EXPECT_EQ(BytesToText(std::string("\x00\x7F\x80\xFF", 4)), Text(u"\u0000\u007F\u0080\u00FF", 4));
}

}  // namespace
}  // namespace dezor
