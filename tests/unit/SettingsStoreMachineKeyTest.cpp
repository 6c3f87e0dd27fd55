// The machine key: the main window's selection written at close and restored
// by the set-up step and the rebuild of the area lists.
#include <functional>

#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

// LoadMainSelection matches the stored game name against this text when the stored route type is
// "0", and restores the first list only if they agree. It views a string literal, so data() ends
// in a null and can build the Text fields of the case table further down.
constexpr TextView kAllOtherGames = u"其它所有游戏";

// Both paths use the native view, so neither is redirected again. On 64-bit Windows a 32-bit
// program's access to SOFTWARE lands under WOW6432Node; the tests therefore expect the key at the
// second path and nothing at the first, which access through the wrong view would create.
const RegistryKey kNativeSoftwareKey{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo",
                                     RegistryView::Native};
const RegistryKey kRedirectedKey{RegistryRoot::LocalMachine,
                                 u"SOFTWARE\\WOW6432Node\\zivezororirovo", RegistryView::Native};

// Values that were never stored are no failure: both loads report complete. Area and line fall
// back to entry 0, but the route type stays without a value, which means that no game is restored
// and not that list 0 is chosen.
TEST_F(SettingsStoreTest, FreshInstallationSelectsTheFirstAreaAndLineAndTheGeneralTab) {
  const AreaLineIndexesRead lists = store_.LoadAreaLineIndexes();
  EXPECT_TRUE(lists.complete);
  EXPECT_EQ(lists.areaIndex, 0);
  EXPECT_EQ(lists.lineIndex, 0);

  // The first argument is the number of lists, so route types 0 to 2 would be accepted here.
  const MainSelectionRead selection = store_.LoadMainSelection(3, kAllOtherGames);
  EXPECT_TRUE(selection.complete);
  EXPECT_FALSE(selection.routeTypeIndex);
  EXPECT_FALSE(selection.gameNameInfo);
  EXPECT_EQ(selection.activePage, 0);
}

// Loading is enough to create the key; no save comes first. The one key then shows up under two
// names, as keys_.machine and as the redirected path in the native view.
TEST_F(SettingsStoreTest, MachineKeyIsCreatedInThe32BitView) {
  ASSERT_FALSE(registry_.HasKey(keys_.machine));
  store_.LoadMainSelection(0, kAllOtherGames);
  EXPECT_TRUE(registry_.HasKey(keys_.machine));
  EXPECT_TRUE(registry_.HasKey(kRedirectedKey));
  EXPECT_FALSE(registry_.HasKey(kNativeSoftwareKey));
}

// Indexes are stored as decimal texts and not as registry integers. The type matters, because the
// loads refuse an integer in these values.
TEST_F(SettingsStoreTest, CloseWritesTheSelectionAsTextsThatTheNextStartRestores) {
  MainSelection selection;
  selection.areaIndex = 2;
  selection.lineIndex = 11;
  selection.activePage = 1;
  selection.routeTypeIndex = 4;
  selection.gameAreaInfo = u"电信";
  selection.gameNameInfo = u"某游戏";
  selection.gameClassInfo = u"一区";
  ASSERT_TRUE(store_.SaveMainSelection(selection));

  EXPECT_EQ(Machine(setting::kAreaIndex), Str(u"2"));
  EXPECT_EQ(Machine(setting::kLineIndex), Str(u"11"));
  EXPECT_EQ(Machine(setting::kAppType), Str(u"1"));
  EXPECT_EQ(Machine(setting::kRouteType), Str(u"4"));
  EXPECT_EQ(Machine(setting::kGameAreaInfo), Str(u"电信"));
  EXPECT_EQ(Machine(setting::kGameNameInfo), Str(u"某游戏"));
  EXPECT_EQ(Machine(setting::kGameClassInfo), Str(u"一区"));
  // Seven fields give seven values: the count catches a value written under an extra name, and the
  // next check one written outside the 32-bit view.
  EXPECT_EQ(registry_.ValueCount(kRedirectedKey), 7u);
  EXPECT_FALSE(registry_.HasKey(kNativeSoftwareKey));

  const AreaLineIndexesRead lists = store_.LoadAreaLineIndexes();
  EXPECT_EQ(lists.areaIndex, 2);
  EXPECT_EQ(lists.lineIndex, 11);
  // With five lists the valid route types are 0 to 4, so the stored 4 is the highest that can
  // still be restored.
  const MainSelectionRead restored = store_.LoadMainSelection(5, kAllOtherGames);
  EXPECT_TRUE(restored.complete);
  EXPECT_EQ(restored.routeTypeIndex, 4);
  EXPECT_EQ(restored.gameAreaInfo, u"电信");
  EXPECT_EQ(restored.gameNameInfo, u"某游戏");
  EXPECT_EQ(restored.gameClassInfo, u"一区");
  EXPECT_EQ(restored.activePage, 1);
}

// A default MainSelection stands for nothing selected. The two loads treat its "-1" differently:
// for area and line it becomes index 0, for the route type it becomes no value at all.
TEST_F(SettingsStoreTest, NothingSelectedIsWrittenAsMinusOneAndRestoresTheFirstEntries) {
  ASSERT_TRUE(store_.SaveMainSelection(MainSelection()));
  EXPECT_EQ(Machine(setting::kAreaIndex), Str(u"-1"));
  EXPECT_EQ(Machine(setting::kRouteType), Str(u"-1"));
  const AreaLineIndexesRead lists = store_.LoadAreaLineIndexes();
  EXPECT_EQ(lists.areaIndex, 0);
  EXPECT_EQ(lists.lineIndex, 0);
  const MainSelectionRead restored = store_.LoadMainSelection(5, kAllOtherGames);
  EXPECT_FALSE(restored.routeTypeIndex);
  EXPECT_EQ(restored.activePage, 0);
}

// With a count of 5, a route type n comes back when 0 <= n < 5, so "4" passes while "5" and "-3"
// do not. The text "0" also needs the all-other-games name that the caller passes in; a name
// stored in another language no longer matches, and the game is dropped.
TEST_F(SettingsStoreTest, GameSelectionIsRestoredOnlyForAListThatStillExists) {
  struct Case {
    const char* what;
    std::optional<Text> routeType;
    Text gameName;
    std::optional<int> restoredIndex;  // nullopt: game not restored
  };
  const Case cases[] = {
      {"list within the lists", u"2", u"某游戏", 2},
      {"last list", u"4", u"某游戏", 4},
      {"list beyond the lists", u"5", u"某游戏", std::nullopt},
      {"negative list", u"-3", u"某游戏", std::nullopt},
      {"nothing stored", u"-1", kAllOtherGames.data(), std::nullopt},
      {"missing", std::nullopt, kAllOtherGames.data(), std::nullopt},
      {"first list with the all-other-games name", u"0", kAllOtherGames.data(), 0},
      {"first list with another name", u"0", u"某游戏", std::nullopt},
      {"first list with the name of another language", u"0", u"all other games", std::nullopt},
      // Only the text "0" is the all-other-games choice; another text naming
      // 0 is a list number like any other (saved again, it is written "0").
      {"first list written otherwise", u"-00", u"某游戏", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one registry. Without this the "missing" row would still find the "-1" of the
    // row before it.
    registry_.Clear();
    if (c.routeType) SetMachine(setting::kRouteType, Str(*c.routeType));
    SetMachine(setting::kGameAreaInfo, Str(u"电信"));
    SetMachine(setting::kGameNameInfo, Str(c.gameName));
    SetMachine(setting::kGameClassInfo, Str(u"-1"));
    SetMachine(setting::kAppType, Str(u"1"));

    const MainSelectionRead read = store_.LoadMainSelection(5, kAllOtherGames);
    // A list number out of range does not end the step. Reading goes on to the tab, which is why
    // activePage is 1 in each row.
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.routeTypeIndex, c.restoredIndex);
    if (c.restoredIndex) {
      EXPECT_EQ(read.gameAreaInfo, u"电信");
      EXPECT_EQ(read.gameNameInfo, c.gameName);
      EXPECT_EQ(read.gameClassInfo, Text()) << "a stored -1 caption restores as empty";
    } else {
      // These are optionals, so the check is for presence: even an empty text would fail it. That
      // keeps a restored game without a class caption apart from a game that is not restored.
      EXPECT_FALSE(read.gameAreaInfo || read.gameNameInfo || read.gameClassInfo);
    }
    EXPECT_EQ(read.activePage, 1);
  }
}

// Of the stored numbers only 1 gives page 1. The others are not clamped, so "2" gives 0, and an
// empty text counts like a missing value. "tab" is no number and leaves the page without a value.
TEST_F(SettingsStoreTest, ActiveTabIsTheGameTabOnlyForAStoredOne) {
  struct Case {
    std::optional<Text> appType;
    std::optional<int> page;  // nullopt: the step ended
  };
  const Case cases[] = {
      {std::nullopt, 0}, {u"", 0},  {u"-1", 0}, {u"0", 0},
      {u"1", 1},         {u"2", 0}, {u"-7", 0}, {u"tab", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appType ? TextToUtf8(*c.appType) : "missing");
    registry_.Clear();
    if (c.appType) SetMachine(setting::kAppType, Str(*c.appType));
    const MainSelectionRead read = store_.LoadMainSelection(5, kAllOtherGames);
    EXPECT_EQ(read.activePage, c.page);
    // The tab is read last, so the load is complete exactly when a page was obtained.
    EXPECT_EQ(read.complete, c.page.has_value());
  }
}

// A non-numeric index or a value of the wrong type ends the reading step; what
// was read before it stands.
TEST_F(SettingsStoreTest, BadStoredSelectionEndsTheSetUpStepAtThatValue) {
  // The rows together show the reading order: route type, then the area and name captions, then
  // the class caption, then the tab. A change of that order changes what survives a bad value.
  struct Case {
    const char* what;
    TextView name;
    sim::SimValue badValue;
    std::function<void(const MainSelectionRead&)> check;
  };
  const Case cases[] = {
      {"non-numeric routetype", setting::kRouteType, Str(u"2a"),
       [](const MainSelectionRead& r) {
         // The whole text must be a number; "2a" is not read as 2.
         EXPECT_FALSE(r.routeTypeIndex);
         EXPECT_FALSE(r.activePage);
       }},
      {"routetype as an integer", setting::kRouteType, Flag(2),
       [](const MainSelectionRead& r) {
         // An integer 2 is not converted, although it would be a valid list number.
         EXPECT_FALSE(r.routeTypeIndex);
         EXPECT_FALSE(r.activePage);
       }},
      {"gameclassinfo as binary", setting::kGameClassInfo, RegistryBinary{0x41, 0},
       [](const MainSelectionRead& r) {
         // Values read before the failure are not taken back, so a caller can receive a route
         // type, area and name without a class.
         EXPECT_EQ(r.routeTypeIndex, 2);
         EXPECT_EQ(r.gameAreaInfo, u"电信");
         EXPECT_EQ(r.gameNameInfo, u"某游戏");
         EXPECT_FALSE(r.gameClassInfo);
         EXPECT_FALSE(r.activePage);
       }},
      {"apptype as an integer", setting::kAppType, Flag(1),
       [](const MainSelectionRead& r) {
         EXPECT_EQ(r.routeTypeIndex, 2);
         EXPECT_EQ(r.gameClassInfo, u"一区");
         EXPECT_FALSE(r.activePage);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    registry_.Clear();
    SetMachine(setting::kRouteType, Str(u"2"));
    SetMachine(setting::kGameAreaInfo, Str(u"电信"));
    SetMachine(setting::kGameNameInfo, Str(u"某游戏"));
    SetMachine(setting::kGameClassInfo, Str(u"一区"));
    SetMachine(setting::kAppType, Str(u"1"));
    // Must come after the good values, because it overwrites one of them.
    SetMachine(c.name, c.badValue);
    const MainSelectionRead read = store_.LoadMainSelection(5, kAllOtherGames);
    EXPECT_FALSE(read.complete);
    c.check(read);
  }
}

TEST_F(SettingsStoreTest, StoredAreaAndLineIndexesAreRestoredUntilOneIsNotANumber) {
  struct Case {
    std::optional<Text> area, line;
    // An empty optional means "not stored" in the inputs above, but "reading ended before this
    // index was obtained" here.
    std::optional<int> areaIndex, lineIndex;
  };
  const Case cases[] = {
      {u"3", u"7", 3, 7},
      {u"-1", u"", 0, 0},
      {std::nullopt, u"4", 0, 4},
      {u"-5", u"2", 0, 2},  // a negative index selects nothing: the first entry
      {u"x", u"1", std::nullopt, std::nullopt},
      {u"1", u"99999999999", 1, std::nullopt},  // beyond the 32-bit range
      {u"1", u" 2", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.area ? TextToUtf8(*c.area) : "missing") << " / "
                                    << (c.line ? TextToUtf8(*c.line) : "missing"));
    registry_.Clear();
    if (c.area) SetMachine(setting::kAreaIndex, Str(*c.area));
    if (c.line) SetMachine(setting::kLineIndex, Str(*c.line));
    const AreaLineIndexesRead read = store_.LoadAreaLineIndexes();
    EXPECT_EQ(read.areaIndex, c.areaIndex);
    EXPECT_EQ(read.lineIndex, c.lineIndex);
    // The line is read after the area, so its presence alone decides completeness. With "x" and
    // "1" the area fails and the valid line is never taken; with "1" and " 2" the area 1 stands
    // and the leading space spoils the line.
    EXPECT_EQ(read.complete, c.lineIndex.has_value());
  }
}

// A key that cannot be opened gives no values at all, not the zeros of a fresh installation, so a
// caller can tell the two apart.
TEST_F(SettingsStoreTest, MachineKeyThatCannotBeOpenedReadsAndWritesNothing) {
  registry_.DenyAccess(keys_.machine);
  EXPECT_FALSE(store_.SaveMainSelection(MainSelection()));
  const AreaLineIndexesRead lists = store_.LoadAreaLineIndexes();
  EXPECT_FALSE(lists.complete || lists.areaIndex || lists.lineIndex);
  const MainSelectionRead selection = store_.LoadMainSelection(5, kAllOtherGames);
  EXPECT_FALSE(selection.complete || selection.activePage);
  EXPECT_FALSE(registry_.HasKey(kRedirectedKey));
}

// The write order is visible here: area and line come before the tab, route type and class after
// it. Nothing is rolled back, so the new line index stays although the save reports failure.
TEST_F(SettingsStoreTest, FailedSelectionWriteSkipsTheRestOfTheSelection) {
  registry_.FailWrites(keys_.machine, setting::kAppType);
  MainSelection selection;
  selection.areaIndex = 1;
  selection.lineIndex = 2;
  EXPECT_FALSE(store_.SaveMainSelection(selection));
  EXPECT_EQ(Machine(setting::kLineIndex), Str(u"2"));
  EXPECT_FALSE(Machine(setting::kRouteType));
  EXPECT_FALSE(Machine(setting::kGameClassInfo));
}

}  // namespace
}  // namespace dezor
