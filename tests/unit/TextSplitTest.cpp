/*
 * Checks the two splitters, which return a fixed number of entries and leave the unused ones
 * empty. Each case lists only its leading pieces, and ExpectPieces compares the whole array
 * against them.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/base/TextSplit.h"

namespace dezor {
namespace {

struct SplitCase {
  const char* name;
  Text text;
  Text separator;
  std::vector<Text> pieces;  // the leading entries; the rest must be empty
};

template <std::size_t N>
void ExpectPieces(const std::array<Text, N>& result, const SplitCase& c) {
  // Without this check, expected pieces beyond the array's size would never be compared and the
  // case would pass.
  ASSERT_LE(c.pieces.size(), N) << c.name;
  for (std::size_t i = 0; i < N; ++i) {
    const Text expected = i < c.pieces.size() ? c.pieces[i] : Text();
    EXPECT_EQ(result[i], expected) << c.name << ", entry " << i;
  }
}

// Empty pieces between separators are skipped, so a||b fills two entries. An empty remainder after
// the last separator counts as a piece, but it looks the same as an unused entry, so the a| case
// cannot tell them apart.
TEST(TextSplitTest, SplitTo5FollowsTheSkipEmptyPiecesRule) {
  const SplitCase cases[] = {
      {"two addresses at a hyphen", u"10.0.0.1-192.168.1.20", u"-", {u"10.0.0.1", u"192.168.1.20"}},
      {"six pieces, the sixth dropped", u"a|b|c|d|e|f", u"|", {u"a", u"b", u"c", u"d", u"e"}},
      {"no separator", u"whole text", u"|", {u"whole text"}},
      {"two leading separators", u"||piece", u"|", {u"piece"}},
      {"empty piece in the middle", u"a||b", u"|", {u"a", u"b"}},
      {"one leading separator", u"|a", u"|", {u"a"}},
      {"parenthesis separator", u"(x)", u"(", {u"x)"}},
      {"empty remainder is kept", u"a|", u"|", {u"a", u""}},
      {"empty text", u"", u"|", {}},
      {"separator only", u"|", u"|", {u""}},
      {"multi-character separator", u"a<br>b<br><br>c", u"<br>", {u"a", u"b", u"c"}},
      {"case-sensitive separator", u"aXbxc", u"x", {u"aXb", u"c"}},
      {"Chinese text and separator", u"电信线路，网通线路", u"，", {u"电信线路", u"网通线路"}},
      {"empty separator keeps the text", u"a|b", u"", {u"a|b"}},
  };
  for (const auto& c : cases) ExpectPieces(SplitTo5(c.text, c.separator), c);
}

// Skipped empty pieces use up no entry, so the tenth real piece still fits. The eleventh is
// dropped, not joined to the tenth.
TEST(TextSplitTest, SplitTo10KeepsTenPiecesAndDropsTheRest) {
  const SplitCase cases[] = {
      {"eleven pieces",
       u"1,2,3,4,5,6,7,8,9,10,11",
       u",",
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
      {"empty pieces skipped before the limit",
       u",,1,,2,3,4,5,6,7,8,9,10,11",
       u",",
       {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
      {"fewer pieces than entries", u"a;b", u";", {u"a", u"b"}},
  };
  for (const auto& c : cases) ExpectPieces(SplitTo10(c.text, c.separator), c);
}

}  // namespace
}  // namespace dezor
