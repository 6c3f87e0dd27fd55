/*
 * Exercises the building of a game's route list from an INI-style catalogue: which section is
 * taken, which slot an entry lands in, how many entries fit and what a build that finds nothing
 * leaves behind. A fixed catalogue text holds well-formed and broken entries, and a generated one
 * overfills the list. The tests before the last pass a parsed document, a route type and a gateway
 * to BuildGameRoutes, then check the returned count and the slots. The last one reads the section
 * names with RouteTypeNames and looks them up with FindRouteType.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lines/GameRoutes.h"
#include "core/lines/IniDocument.h"
#include "core/netconfig/GameRouteList.h"

namespace dezor {
namespace {

// A slot counts as filled by its destination alone, so a mask or gateway left in a free slot would
// go unnoticed here.
std::size_t CountFilled(const Tmyrouters& list) {
  std::size_t filled = 0;
  for (const Tmyrouter& route : list) filled += route.destionation.empty() ? 0 : 1;
  return filled;
}

// A section of `count` host ranges 10.x.y.z/32.
Text GeneratedSection(const char* name, std::size_t count) {
  std::string text = std::string("[") + name + "]\n";
  // Spreads i over the last three octets: i = 300 gives 300 / 65536 = 0, 300 / 256 % 256 = 1 and
  // 300 % 256 = 44, so the entry is 10.0.1.44.
  for (std::size_t i = 1; i <= count; ++i) {
    text += std::to_string(i) + " = 10." + std::to_string(i / 65536) + "." +
            std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) +
            "|255.255.255.255\n";
  }
  return Utf8ToText(text);
}

// In [wow] the name 1 occurs twice and 2 is absent, which shows that slots go by position and not
// by entry name.
const Text kRoutes =
    u"[全部游戏]\n"
    u"[wow]\n"
    u"1 = 198.18.1.0|255.255.255.0\n"
    u"1 = 198.18.2.0|255.255.255.0|ignored|fields\n"
    u"3 = 198.18.3.128|255.255.255.128\n"
    u"[nomask]\n"
    u"a = 198.18.40.0|255.255.255.0\n"
    u"b = 198.18.41.0|255.255.255.0\n"
    u"c = 198.18.42.0\n"
    u"d = 198.18.43.0|255.255.255.0\n"
    u"e = |255.255.255.0\n"
    u"f = 198.18.44.0|\n"
    u"g = 198.18.45.0||255.255.255.0\n";

TEST(GameRoutesTest, EntriesFillTheSlotsInOrderWithTheGateway) {
  const IniDocument routes(kRoutes);
  Tmyrouters list;
  EXPECT_EQ(BuildGameRoutes(&routes, u"WOW", u"10.8.0.5", list), 3u);
  ASSERT_EQ(list.size(), kRouteListSlots);
  const Tmyrouter expected[] = {
      {u"198.18.1.0", u"255.255.255.0", u"10.8.0.5"},
      {u"198.18.2.0", u"255.255.255.0", u"10.8.0.5"},  // same entry name, own value
      {u"198.18.3.128", u"255.255.255.128", u"10.8.0.5"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].destionation, expected[i].destionation) << i;
    EXPECT_EQ(list[i].mask, expected[i].mask) << i;
    EXPECT_EQ(list[i].gateway, expected[i].gateway) << i;
  }
  EXPECT_EQ(CountFilled(list), 3u);
}

TEST(GameRoutesTest, AnEntryWithoutNetworkOrMaskLeavesItsSlotFree) {
  const IniDocument routes(kRoutes);
  Tmyrouters list;
  // Four of the seven entries give a route (a, b, d and g). The others keep their slots empty, so
  // the count is not the index of the last filled slot.
  EXPECT_EQ(BuildGameRoutes(&routes, u"nomask", u"", list), 4u);
  struct Slot {
    std::size_t index;
    Text destination;
    Text mask;
  };
  const Slot slots[] = {
      {0, u"198.18.40.0", u"255.255.255.0"},
      {1, u"198.18.41.0", u"255.255.255.0"},
      {2, u"", u""},  // no mask
      {3, u"198.18.43.0", u"255.255.255.0"},
      {4, u"", u""},  // no network: the mask moves to field 1, field 2 is empty
      {5, u"", u""},  // empty mask after the separator
      {6, u"198.18.45.0", u"255.255.255.0"},  // an empty piece between is dropped
  };
  for (const Slot& slot : slots) {
    EXPECT_EQ(list[slot.index].destionation, slot.destination) << slot.index;
    EXPECT_EQ(list[slot.index].mask, slot.mask) << slot.index;
  }
}

TEST(GameRoutesTest, OnlyAsManyEntriesAsSlotsAreUsed) {
  const IniDocument routes(GeneratedSection("big", kRouteListSlots + 1));
  Tmyrouters list(kRouteListSlots);
  EXPECT_EQ(BuildGameRoutes(&routes, u"big", u"10.8.0.5", list), kRouteListSlots);
  ASSERT_EQ(list.size(), kRouteListSlots);
  EXPECT_EQ(list.front().destionation, u"10.0.0.1");
  // Entry 20000 fills the last slot; entry 20001 (10.0.78.33) is dropped.
  EXPECT_EQ(list.back().destionation, u"10.0.78.32");
}

TEST(GameRoutesTest, EachBuildStartsFromFreeSlots) {
  const IniDocument routes(kRoutes);
  struct Case {
    const char* name;
    const IniDocument* catalogue;
    Text routeType;
  };
  const Case cases[] = {
      {"unknown route type", &routes, u"cf"},
      {"all-games section without entries", &routes, u"全部游戏"},
      {"no route catalogue", nullptr, u"wow"},
  };
  for (const Case& c : cases) {
    Tmyrouters list;
    BuildGameRoutes(&routes, u"nomask", u"10.8.0.5", list);
    // Guards the checks below: if nothing had been filled before, an empty list afterwards would
    // not prove that the second build cleared it.
    ASSERT_GT(CountFilled(list), 0u);
    EXPECT_EQ(BuildGameRoutes(c.catalogue, c.routeType, u"10.8.0.5", list), 0u) << c.name;
    EXPECT_EQ(list.size(), kRouteListSlots) << c.name;
    EXPECT_EQ(CountFilled(list), 0u) << c.name;
  }
  // A short list (not yet sized) is brought to its full size.
  Tmyrouters shortList(3);
  BuildGameRoutes(&routes, u"wow", u"", shortList);
  EXPECT_EQ(shortList.size(), kRouteListSlots);
}

TEST(GameRoutesTest, AnEmptyRouteTypeLeavesTheListAsItWas) {
  const IniDocument routes(kRoutes);
  Tmyrouters list;
  BuildGameRoutes(&routes, u"wow", u"10.8.0.5", list);
  // Unlike an unknown route type, an empty one returns 0 without clearing, so a result of 0 does
  // not tell whether the list was touched.
  EXPECT_EQ(BuildGameRoutes(&routes, u"", u"10.8.0.5", list), 0u);
  EXPECT_EQ(CountFilled(list), 3u);
}

TEST(GameRoutesTest, RouteTypesAreTheSectionsAndMatchWithoutLetterCase) {
  const IniDocument routes(kRoutes);
  const std::vector<Text> items = RouteTypeNames(&routes);
  // Sections come in catalogue order, the one without entries included, and the indexes below are
  // zero-based positions in this list.
  EXPECT_EQ(items, (std::vector<Text>{u"全部游戏", u"wow", u"nomask"}));
  EXPECT_EQ(FindRouteType(items, u"WoW"), 1);
  EXPECT_EQ(FindRouteType(items, u"NOMASK"), 2);
  EXPECT_EQ(FindRouteType(items, u"lol"), -1);
  EXPECT_EQ(FindRouteType(items, u""), -1);
  EXPECT_TRUE(RouteTypeNames(nullptr).empty());
}

}  // namespace
}  // namespace dezor
