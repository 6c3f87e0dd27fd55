#include <gtest/gtest.h>

#include "core/base/Base64.h"

namespace dezor {
namespace {

TEST(Base64Test, DecodesTheRfc4648VectorsWithAndWithoutPadding) {
  struct Case {
    Text padded, unpadded, decoded;
  };
  const Case cases[] = {
      {u"", u"", u""},
      {u"Zg==", u"Zg", u"f"},
      {u"Zm8=", u"Zm8", u"fo"},
      {u"Zm9v", u"Zm9v", u"foo"},
      {u"Zm9vYg==", u"Zm9vYg", u"foob"},
      {u"Zm9vYmE=", u"Zm9vYmE", u"fooba"},
      {u"Zm9vYmFy", u"Zm9vYmFy", u"foobar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64DecodeText(c.padded), c.decoded) << TextToUtf8(c.padded);
    EXPECT_EQ(Base64DecodeText(c.unpadded), c.decoded) << TextToUtf8(c.unpadded);
  }
}

TEST(Base64Test, TailsAfterTheLastGroupOfFour) {
  struct Case {
    Text input, decoded;
  };
  const Case cases[] = {
      {u"Zm9vY", u"foo"},     // mod 4 = 1: the last character is ignored
      {u"Z", u""},
      {u"Zm9vYm", u"foob"},   // mod 4 = 2: one more byte
      {u"Zm9vYmF", u"fooba"}, // mod 4 = 3: two more bytes
      {u"=", u""},            // padding only
      {u"==", u""},
      {u"===", u""},          // two dropped, the third is a one-character tail
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64DecodeText(c.input), c.decoded) << TextToUtf8(c.input);
  }
}

TEST(Base64Test, EachByteBecomesOneCharacter) {
  EXPECT_EQ(Base64DecodeText(u"gIH/"), Text(u"\u0080\u0081\u00FF"));
  EXPECT_EQ(Base64DecodeText(u"AAA="), Text(2, u'\0'));
}

TEST(Base64Test, CharactersOutsideTheAlphabetCountAsMinusOne) {
  // Position -1 has all bits set, so every bit a formula takes from it is 1.
  EXPECT_EQ(Base64DecodeText(u"****"), Text(u"\u00FF\u00FF\u00FF"));
  EXPECT_EQ(Base64DecodeText(u"Zm9*"), Text(u"fo\u00FF"));
  EXPECT_EQ(Base64DecodeText(u"中文"), Text(u"\u00FF"));
}

}  // namespace
}  // namespace dezor
