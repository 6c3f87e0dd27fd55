// The game chooser (TForm5) and what a choice does to the main window:
// captions per language, the pages, game picks through links of every shape,
// "其它所有游戏", and the choose-game button that opens the chooser.
#include <gtest/gtest.h>

#include "core/ui/GameChooserModel.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

// The message for language 1. The language 3 case compares with its converted form, and language 2
// has a text of its own.
constexpr char16_t kMessage[] = u"请您选择好游戏后，再选择一条合适的线路，最后点击启动加速";
constexpr char16_t kPickBase[] = u"http://10.0.0.1:80/sysadmin/gameapi/pickzelvo21.php?";

class GameChooserModelTest : public ::testing::Test {
 protected:
  // The labels start with recognisable old texts, so a test can tell a label that was left alone
  // from one that was cleared or filled.
  void SetUp() override {
    b_.session.ControlServerAddress = u"10.0.0.1:80";
    main_.routetype.items = {u"全部游戏", u"wow", u"LOL", u"cf"};
    main_.routetype.selected = 0;
    main_.gamenameinfo.text = u"请选择游戏";
    main_.gameareainfo.text = u"旧区域";
    main_.gameclassinfo.text = u"旧区服";
  }

  test::UiTestBench b_;
  MainWindowState main_;
  // Works directly on main_, so a pick shows up there without any further step; both b_ and main_
  // must be declared before it.
  GameChooserModel chooser_{b_.context, main_};
};

TEST_F(GameChooserModelTest, ShowingSetsTheCaptionsOfTheLanguageAndOpensBothPages) {
  struct Case {
    int language;
    Text caption, hot, list, other, hint, button;
  };
  const Text hint = u"如果游戏大全中没有包含您所玩的游戏，请选择点击  \"其他所有游戏\"  即可;也可以联系客服手动添加";
  const Case cases[] = {
      {1, u"选择游戏", u"热门游戏", u"游戏大全", u"其它游戏", hint, u"其它所有游戏"},
      {2, u"select game", u"hot game", u"game list", u"other game",
       u"If the game does not include the game list, please contact customer service or click on all other games",
       u"all other games"},
      // Traditional: the Simplified texts converted ("選擇", "熱門", ...).
      {3, b_.converter.ToTraditional(u"选择游戏"), b_.converter.ToTraditional(u"热门游戏"),
       b_.converter.ToTraditional(u"游戏大全"), b_.converter.ToTraditional(u"其它游戏"),
       b_.converter.ToTraditional(hint), b_.converter.ToTraditional(u"其它所有游戏")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    b_.session.UiLanguage = c.language;
    // A new chooser for each language, so the captions and navigation requests checked below come
    // from this FormShow and not from an earlier round.
    GameChooserModel chooser(b_.context, main_);
    chooser.FormShow();
    const GameChooserState& s = chooser.State();
    EXPECT_EQ(s.caption, c.caption);
    EXPECT_EQ(s.sTabSheet1.text, c.hot);
    EXPECT_EQ(s.sTabSheet2.text, c.list);
    EXPECT_EQ(s.sTabSheet3.text, c.other);
    EXPECT_EQ(s.sLabel1.text, c.hint);
    EXPECT_EQ(s.sBitBtn1.text, c.button);
    // The same pages in every language.
    EXPECT_EQ(s.wb1.url, u"http://10.0.0.1:80/sysadmin/gameapi/hotzelvo21.php");
    EXPECT_EQ(s.wb2.url, u"http://10.0.0.1:80/sysadmin/gameapi/gamelistzelvo21.php");
    // A navigation is requested by changing a serial number, so a value other than zero shows that
    // the page was really asked for and not just that its URL was stored.
    EXPECT_NE(s.wb1.navigate.serial, 0u);
    EXPECT_NE(s.wb2.navigate.serial, 0u);
  }
  // The two blanks on either side of the quoted words belong to the text. The 23 characters before
  // them fix their place, so a tidied-up literal would be noticed here.
  EXPECT_EQ(hint.find(u"  \"其他所有游戏\"  "), 23u);
  // Guards the language 3 case: if the converter returned its input unchanged, the comparisons
  // above would still pass.
  EXPECT_TRUE(cases[2].caption.starts_with(u"選擇"));
}

// The route name is looked up among the route types without regard to case, so "lol" selects LOL
// at index 2. An unknown name clears the selection instead of leaving it at entry 0, while the
// labels are filled all the same. The value "x=y" is split at both equals signs and only the part
// after the first one is used, which gives "x".
TEST_F(GameChooserModelTest, PicksFillTheLabelsSelectTheRouteTypeAndCloseAfterTheMessage) {
  struct Case {
    const char* name;
    Text link;
    std::optional<int> routeType;
    Text game, area, server;
  };
  const Case cases[] = {
      {"a pick from the hot games", Text(kPickBase) + u"WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信#server=电信一区",
       1, u"魔兽世界", u"华东电信", u"电信一区"},
      {"the marker in lower case, the route name in another case",
       Text(kPickBase) + u"webgamejqid=4#route=lol#game=英雄联盟#area=华北联通#server=黑色玫瑰", 2,
       u"英雄联盟", u"华北联通", u"黑色玫瑰"},
      {"a route name the catalogue lacks: labels filled, no route type",
       Text(kPickBase) + u"WebGameJqId=8#route=nosuch#game=未知游戏#area=华东电信#server=一区",
       std::nullopt, u"未知游戏", u"华东电信", u"一区"},
      {"values as reported, without decoding",
       Text(kPickBase) + u"WebGameJqId=9#route=cf#game=%E7%A9%BF#area=a%20b#server=x=y", 3,
       u"%E7%A9%BF", u"a%20b", u"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Prompts collect in the bench, so each pick needs its own for the check on exactly one
    // message to hold.
    test::UiTestBench b;
    b.session.ControlServerAddress = u"10.0.0.1:80";
    MainWindowState main;
    main.routetype.items = {u"全部游戏", u"wow", u"LOL", u"cf"};
    main.routetype.selected = 0;
    GameChooserModel chooser(b.context, main);
    chooser.wb2NavigateComplete2(c.link);
    EXPECT_EQ(main.routetype.selected, c.routeType);
    EXPECT_EQ(main.gamenameinfo.text, c.game);
    EXPECT_EQ(main.gameareainfo.text, c.area);
    EXPECT_EQ(main.gameclassinfo.text, c.server);
    EXPECT_EQ(main.addgame.text, u"更换游戏");
    EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{kMessage});
    EXPECT_TRUE(chooser.State().closeRequested);
  }
}

// The link has the marker but only two of the four items. The labels are filled only from a
// complete pick, so not even the game name that was present reaches the window, and the route type
// stays at 0. The message and the close request depend on the marker alone.
TEST_F(GameChooserModelTest, ALinkWithTooFewItemsKeepsTheLabelsButStillShowsTheMessageAndCloses) {
  chooser_.wb1NavigateComplete2(Text(kPickBase) + u"WebGameJqId=11#route=wow#game=魔兽世界");
  EXPECT_EQ(main_.gamenameinfo.text, u"请选择游戏");
  EXPECT_EQ(main_.gameareainfo.text, u"旧区域");
  EXPECT_EQ(main_.gameclassinfo.text, u"旧区服");
  EXPECT_EQ(main_.routetype.selected, 0);
  EXPECT_EQ(main_.addgame.text, u"选择游戏");
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{kMessage});
  EXPECT_TRUE(chooser_.State().closeRequested);
}

// The chooser sees every finished navigation, including those of its own pages. The second address
// has four items in the right form but no marker, and the third is empty; neither browser may
// treat them as a pick.
TEST_F(GameChooserModelTest, NavigationsThatAreNoPickChangeNothing) {
  for (const Text& url : {Text(u"http://10.0.0.1:80/sysadmin/gameapi/hotzelvo21.php"),
                          Text(u"http://10.0.0.1:80/rtclient/help.htm#route=wow#game=x#area=y#server=z"),
                          Text()}) {
    chooser_.wb1NavigateComplete2(url);
    chooser_.wb2NavigateComplete2(url);
  }
  EXPECT_EQ(main_.gamenameinfo.text, u"请选择游戏");
  EXPECT_TRUE(b_.prompt.requests.empty());
  EXPECT_FALSE(chooser_.State().closeRequested);
}

// This button needs no link: it selects entry 0, clears the area and the server, and shows its own
// caption as the game name. The selection starts at 1 and both labels start filled, so each of
// these changes is visible.
TEST_F(GameChooserModelTest, AllOtherGamesSelectsEntryZeroAndClearsAreaAndServer) {
  struct Case {
    int language;
    Text name, change, message;
  };
  const Case cases[] = {
      {1, u"其它所有游戏", u"更换游戏", kMessage},
      {2, u"all other games", u"ChangeGame",
       u"Please select a good game, then choose a suitable line, and finally click Connect"},
      {3, b_.converter.ToTraditional(u"其它所有游戏"), b_.converter.ToTraditional(u"更换游戏"),
       b_.converter.ToTraditional(kMessage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    test::UiTestBench b;
    b.session.UiLanguage = c.language;
    MainWindowState main;
    main.routetype.items = {u"全部游戏", u"wow"};
    main.routetype.selected = 1;
    main.gameareainfo.text = u"华东电信";
    main.gameclassinfo.text = u"电信一区";
    GameChooserModel chooser(b.context, main);
    chooser.sBitBtn1Click();
    EXPECT_EQ(main.routetype.selected, 0);
    EXPECT_EQ(main.gameareainfo.text, u"");
    EXPECT_EQ(main.gameclassinfo.text, u"");
    EXPECT_EQ(main.gamenameinfo.text, c.name);
    EXPECT_EQ(main.addgame.text, c.change);
    EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{c.message});
    EXPECT_TRUE(chooser.State().closeRequested);
  }
}

TEST_F(GameChooserModelTest, TheMouseOverTheHotGamesAsksForTheFocusAndTheCloseBoxCloses) {
  // Focus requests are counted, not flagged, so the test compares the serial with its earlier
  // value.
  const std::uint32_t before = chooser_.State().focusWb1.serial;
  chooser_.sTabSheet1MouseEnter();
  EXPECT_NE(chooser_.State().focusWb1.serial, before);
  EXPECT_FALSE(chooser_.State().closeRequested);
  // Closing by the box is no choice: the same close request as after a pick, but with no message
  // and the labels unchanged.
  chooser_.CloseBoxClick();
  EXPECT_TRUE(chooser_.State().closeRequested);
  EXPECT_EQ(main_.gamenameinfo.text, u"请选择游戏");
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST(MainWindowGameChoiceTest, TheChooseGameButtonOpensTheChooserAndTabsShowTheirPictures) {
  test::UiTestBench b;
  test::MainWindowTestParts parts{b.loop};
  MainWindowModel main{b.context, parts.Parts(), parts.Connection(), parts.IpChange()};
  // Takes the place of the user in the opened dialog. It works on the main window's own state, so
  // the effect of the button can be read from main after addgameClick; it has to be set before
  // that click.
  b.launcher.onGameChooser = [&] {
    GameChooserModel chooser(b.context, main.MutableState());
    chooser.sBitBtn1Click();
  };
  main.addgameClick();
  EXPECT_EQ(b.launcher.shown, std::vector<std::string>{"gamechooser"});
  EXPECT_EQ(main.State().gamenameinfo.text, u"其它所有游戏");

  // One entry for each tab: 1 for the active page and 0 for the other. Page 0 is active from the
  // start, before any change event.
  EXPECT_EQ(main.State().tabPictures, (std::array<int, 2>{1, 0}));
  main.sPageControl1Change(1);
  EXPECT_EQ(main.State().sPageControl1.activePage, 1);
  EXPECT_EQ(main.State().tabPictures, (std::array<int, 2>{0, 1}));
  main.sPageControl1Change(0);
  EXPECT_EQ(main.State().tabPictures, (std::array<int, 2>{1, 0}));
}

}  // namespace
}  // namespace dezor
