#include <gtest/gtest.h>

#include "core/base/TextReplace.h"

namespace dezor {
namespace {

TEST(TextReplaceTest, ReplaceAllReplacesEveryOccurrence) {
  struct Case {
    Text text, oldText, newText, expected;
  };
  const Case cases[] = {
      {u"a-b-c", u"-", u"+", u"a+b+c"},
      {u"AbAb", u"a", u"x", u"AbAb"},            // case-sensitive
      {u"aaa", u"aa", u"b", u"ba"},              // left to right, not overlapping
      {u"ab", u"a", u"aa", u"aab"},              // the new text is not searched again
      {u"x<br>y<br>", u"<br>", u"", u"xy"},      // empty new text deletes
      {u"线路一", u"一", u"二", u"线路二"},
      {u"unchanged", u"", u"x", u"unchanged"},   // empty old text: nothing to replace
      {u"", u"a", u"b", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected) << TextToUtf8(c.text);
  }
}

TEST(TextReplaceTest, RemoveSpacesRemovesOnlyCode32) {
  EXPECT_EQ(RemoveSpaces(u" 00-1A 2B\t3C \u3000"), u"00-1A2B\t3C\u3000");
  EXPECT_EQ(RemoveSpaces(u"   "), u"");
  EXPECT_EQ(RemoveSpaces(u""), u"");
}

}  // namespace
}  // namespace dezor
