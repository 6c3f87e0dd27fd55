#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "core/vpn/ConnectionNames.h"

namespace dezor {
namespace {

TEST(ConnectionNamesTest, EntryNameAndUniqueIdFollowTheirPatterns) {
  struct Case {
    LocalDateTime now;
    Text entryName;
  };
  const Case cases[] = {
      {{2026, 1, 5, 3, 4, 5, 7}, u"010534507"},
      {{2026, 12, 31, 23, 59, 59, 999}, u"1231235959999"},
      {{2027, 10, 9, 0, 0, 0, 0}, u"100900000"},
      {{2026, 7, 15, 14, 7, 30, 45}, u"071514730" u"45"},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    EXPECT_EQ(RasEntryNameFor(c.now), c.entryName);
    const Text id = SessionUniqueIdFor(c.now, random);
    const Text prefix = Utf8ToText(std::to_string(c.now.year)) + c.entryName;
    ASSERT_EQ(id.size(), prefix.size() + 8);
    EXPECT_EQ(id.substr(0, prefix.size()), prefix);
    for (char16_t digit : id.substr(prefix.size())) {
      EXPECT_TRUE(digit >= u'0' && digit <= u'9');
    }
  }
}

TEST(ConnectionNamesTest, UniqueIdDigitsAreDrawnAtRandom) {
  const LocalDateTime now{2026, 12, 15, 9, 30, 0, 120};
  std::mt19937 random(2026);
  std::set<Text> ids;
  for (int i = 0; i < 20; ++i) ids.insert(SessionUniqueIdFor(now, random));
  EXPECT_EQ(ids.size(), 20u);
}

}  // namespace
}  // namespace dezor
