/*
 * Checks how a game pick is read out of the address of a page. GameChooserLink first looks for a
 * marker in the address, then splits the text at '#' and each following item at '=' with
 * SplitDelimitedList, and stores the values in the session one after another. The splitter's
 * handling of blanks and quotes therefore decides which values a pick delivers, and an item that
 * is missing halfway leaves the session partly filled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/lines/GameChooserLink.h"
#include "core/session/Session.h"

namespace dezor {
namespace {

using Items = std::vector<Text>;

// Blanks and control characters end an item just as the delimiter does, unless quotes enclose
// them. A delimiter at the very end adds an empty item, but with a blank after it, as in "a# ", it
// does not. The NUL case passes the length 6 so that the text really contains the characters
// behind the NUL.
TEST(GameChooserLinkTest, DelimitedListSplitsLikeTheBrowserLinkReader) {
  struct Case {
    const char* name;
    Text text;
    char16_t delimiter;
    Items items;
  };
  const Case cases[] = {
      {"plain items", u"a#b#c", u'#', {u"a", u"b", u"c"}},
      {"blanks also separate", u"a b#c", u'#', {u"a", u"b", u"c"}},
      {"control characters separate", u"a\tb\nc", u'#', {u"a", u"b", u"c"}},
      {"blanks around delimiters are skipped", u"  a  #  b  ", u'#', {u"a", u"b"}},
      {"empty item between delimiters", u"a##b", u'#', {u"a", u"", u"b"}},
      {"leading delimiter", u"#a", u'#', {u"", u"a"}},
      {"trailing delimiter adds an empty item", u"a#", u'#', {u"a", u""}},
      {"trailing delimiter then blanks adds nothing", u"a# ", u'#', {u"a"}},
      {"quotes group blanks and delimiters", u"\"a b#c\"#d", u'#', {u"a b#c", u"d"}},
      {"doubled quote inside quotes", u"\"say \"\"hi\"\"\"", u'#', {u"say \"hi\""}},
      {"text after a closing quote is a new item", u"\"ab\"cd#e", u'#', {u"ab", u"cd", u"e"}},
      {"unclosed quote runs to the end", u"\"ab#cd", u'#', {u"ab#cd"}},
      {"key and value", u"route=wow", u'=', {u"route", u"wow"}},
      {"key without value", u"route=", u'=', {u"route", u""}},
      {"text stops at NUL", Text(u"a#b\0#c", 6), u'#', {u"a", u"b"}},
      {"empty text", u"", u'#', {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitDelimitedList(c.text, c.delimiter), c.items) << c.name;
  }
}

// The marker is found in any letter case. The items count by position, not by key: x, y, z and w
// serve as well as route, game, area and server, and a fifth item is ignored.
TEST(GameChooserLinkTest, APickFillsTheFourChosenTexts) {
  const Text addresses[] = {
      u"http://127.0.0.1:8000/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=1"
      u"#route=wow#game=魔兽世界#area=华东电信#server=电信一区",
      u"http://h/pick.php?webgamejqid=7#route=wow#game=魔兽世界#area=华东电信#server=电信一区",
      u"http://h/pick.php?WEBGAMEJQID=7#x=wow#y=魔兽世界#z=华东电信#w=电信一区#extra=1",
  };
  for (const Text& address : addresses) {
    Session session;
    EXPECT_EQ(GameChooserLink(address, session), GamePick::kComplete) << TextToUtf8(address);
    EXPECT_EQ(session.ChosenRouteName, u"wow");
    EXPECT_EQ(session.ChosenGameName, u"魔兽世界");
    EXPECT_EQ(session.ChosenGameArea, u"华东电信");
    EXPECT_EQ(session.ChosenGameServer, u"电信一区");
  }
}

TEST(GameChooserLinkTest, ValuesAreTakenAsReportedWithoutDecoding) {
  Session session;
  EXPECT_EQ(GameChooserLink(u"http://h/p?WebGameJqId=1#route=big#game=%E9%AD%94#area=a%20b"
                            u"#server=",
                            session),
            GamePick::kComplete);
  // Percent escapes stay as they are. The last item "server=" splits into a key and an empty
  // value, so the pick is complete with an empty server.
  EXPECT_EQ(session.ChosenRouteName, u"big");
  EXPECT_EQ(session.ChosenGameName, u"%E9%AD%94");
  EXPECT_EQ(session.ChosenGameArea, u"a%20b");
  EXPECT_EQ(session.ChosenGameServer, u"");
}

TEST(GameChooserLinkTest, AnAddressWithoutTheMarkerIsNoPick) {
  Session session;
  session.ChosenRouteName = u"lol";
  EXPECT_EQ(GameChooserLink(u"http://h/gamelist.php#route=wow#game=g#area=a#server=s", session),
            GamePick::kNotAPick);
  EXPECT_EQ(GameChooserLink(u"about:blank", session), GamePick::kNotAPick);
  // Without the marker the session is left untouched, even though the first address carries four
  // well-formed items.
  EXPECT_EQ(session.ChosenRouteName, u"lol");
  EXPECT_EQ(session.ChosenGameName, u"");
}

// Each value is stored before the next item is looked at, so earlier ones remain when a later one
// is missing. With "#route=wow#game" the second item has no value: the route becomes wow and the
// rest stays old. In "game=a b" the blank splits off "b" as the third item, which has no value, so
// the area is not set.
TEST(GameChooserLinkTest, TooFewItemsStopWhereTheMissingItemIsNeeded) {
  struct Case {
    const char* name;
    Text address;
    Items chosen;  // route, game, area, server afterwards
  };
  const Case cases[] = {
      {"marker only", u"http://h/p?WebGameJqId=1", {u"old", u"old", u"old", u"old"}},
      {"two items", u"http://h/p?WebGameJqId=1#route=wow#game=g",
       {u"wow", u"g", u"old", u"old"}},
      {"an item without equals sign", u"http://h/p?WebGameJqId=1#route=wow#game#area=a#server=s",
       {u"wow", u"old", u"old", u"old"}},
      {"a blank in a value shifts the items", u"http://h/p?WebGameJqId=1#route=wow#game=a b",
       {u"wow", u"a", u"old", u"old"}},
  };
  for (const Case& c : cases) {
    Session session;
    session.ChosenRouteName = session.ChosenGameName = u"old";
    session.ChosenGameArea = session.ChosenGameServer = u"old";
    EXPECT_EQ(GameChooserLink(c.address, session), GamePick::kIncomplete) << c.name;
    EXPECT_EQ((Items{session.ChosenRouteName, session.ChosenGameName, session.ChosenGameArea,
                     session.ChosenGameServer}),
              c.chosen)
        << c.name;
  }
}

}  // namespace
}  // namespace dezor
