/*
 * Checks case folding one UTF-16 unit at a time, then the equality and substring comparisons that
 * ignore letter case but not spaces or punctuation.
 */
#include <gtest/gtest.h>

#include "core/lines/CaseFold.h"

namespace dezor {
namespace {

TEST(CaseFoldTest, CapitalsOfTheCasedScriptsFoldAndEverythingElseStays) {
  struct Case {
    char16_t in;
    char16_t out;
  };
  // The edges matter here: @ and [ adjoin A to Z, while × and U+03A2 sit inside runs of capitals
  // without being one, so adding 32 across the whole run would wrongly give ÷ and ς.
  const Case cases[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'@', u'@'}, {u'[', u'['},
      {u'À', u'à'}, {u'Þ', u'þ'}, {u'×', u'×'}, {u'ß', u'ß'}, {u'÷', u'÷'},
      {u'Α', u'α'}, {u'Ω', u'ω'}, {u'\u03A2', u'\u03A2'},
      {u'Ѐ', u'ѐ'}, {u'Џ', u'џ'}, {u'А', u'а'}, {u'Я', u'я'},
      {u'Ａ', u'ａ'}, {u'Ｚ', u'ｚ'}, {u'１', u'１'},
      {u'游', u'游'}, {u'\0', u'\0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldCase(c.in), c.out) << static_cast<int>(c.in);
  }
}

TEST(CaseFoldTest, ComparisonsIgnoreLetterCaseOnly) {
  EXPECT_TRUE(EqualsIgnoringCase(u"East China ÉCOLE", u"east china école"));
  EXPECT_FALSE(EqualsIgnoringCase(u"wow", u"wow "));
  EXPECT_FALSE(EqualsIgnoringCase(u"华东", u"华北"));
  EXPECT_TRUE(ContainsIgnoringCase(u"http://h/p?webgamejqid=1", u"WebGameJqId"));
  EXPECT_FALSE(ContainsIgnoringCase(u"http://h/p?WebGame_JqId=1", u"WebGameJqId"));
  EXPECT_FALSE(ContainsIgnoringCase(u"Web", u"WebGameJqId"));
}

}  // namespace
}  // namespace dezor
