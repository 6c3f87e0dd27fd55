/*
 * Checks Md5Hex against fixed lower-case digests: the standard test strings, lengths where the
 * padding changes, and text outside ASCII.
 */
#include <gtest/gtest.h>

#include "core/base/Md5.h"

namespace dezor {
namespace {

TEST(Md5Test, MatchesTheRfc1321TestSuite) {
  struct Case {
    Text text;
    Text digest;
  };
  const Case cases[] = {
      {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
      {u"a", u"0cc175b9c0f1b6a831c399e269772661"},
      {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
      {u"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
      {u"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       u"d174ab98d277d9f5a5611c2c9f419d9f"},
      {u"1234567890123456789012345678901234567890123456789012345678901234567890123456"
       u"7890",
       u"57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << TextToUtf8(c.text);
}

TEST(Md5Test, LengthsAroundTheBlockBoundaries) {
  // 55 bytes fit the length into the last block, 56 need a second one.
  struct Case {
    std::size_t length;
    Text digest;
  };
  // Padding adds at least one byte and the 8-byte length, and blocks are 64 bytes. So 55 + 1 + 8
  // fills one block exactly, while 56 spills over; 63, 64 and 65 sit just before, on and after a
  // full block.
  const Case cases[] = {
      {55, u"ef1772b6dff9a122358552954ad0df65"},
      {56, u"3b0c8ac703f828b04c6c197006d17218"},
      {63, u"b06521f39153d618550606be297466d5"},
      {64, u"014842d480b571495a4a0363793f7367"},
      {65, u"c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(Text(c.length, u'a')), c.digest) << c.length;
}

// The digest depends on the encoding: the first text is two UTF-16 units but six UTF-8 bytes, and
// hashing the units would give another result.
TEST(Md5Test, HashesTheUtf8BytesOfChineseText) {
  EXPECT_EQ(Md5Hex(u"中文"), u"a7bac2239fcdcb3a067903d8077c4a07");
  EXPECT_EQ(Md5Hex(u"Dezor 加速器"), u"9e112d0108050bac4e3ac5905cb4c714");
}

}  // namespace
}  // namespace dezor
