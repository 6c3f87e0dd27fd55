/*
 * Drives the main window's model through its create, show, set-up, menu, timer and close steps on
 * simulated services, then checks the window state and the calls those services recorded. Time is
 * the bench loop's own: a timer fires only when a test advances the loop, which makes exact tick
 * times checkable. The order of side effects is read from the bench's shared log, while the
 * registry, prompts, tray and launcher keep records of their own. Tests that need a live
 * connection use ConnectionBench, and table tests whose rows would disturb each other build a
 * fresh bench for each row.
 */
#include <gtest/gtest.h>

#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "unit/ConnectionBench.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;
using test::CallLog;

class MainWindowTest : public ::testing::Test {
 protected:
  // Numbers are stored as text too, so a saved tab index is the string "1" and not an integer
  // value.
  void StoreMachine(TextView name, TextView value) {
    b_.registry.Set(b_.keys.machine, name, Text(value));
  }
  // Empty when the value was never stored, which lets a test tell "not saved yet" from "saved as
  // empty text".
  std::optional<sim::SimValue> Machine(TextView name) const {
    return b_.registry.Get(b_.keys.machine, name);
  }
  // Logs in as the login window would, without the exchange.
  void LoginOnCreate() {
    b_.launcher.onLogin = [this] { b_.session.LoggedIn = true; };
  }
  const MainWindowState& State() const { return main_.State(); }

  // The order of these three members matters: parts_ takes the loop of b_, and main_ takes both.
  // Destruction runs the other way round, so the model goes before the services it uses.
  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
};

TEST_F(MainWindowTest, StartsWithTheDesignStateAndEveryTimerDisabled) {
  EXPECT_FALSE(State().btn_disconn.enabled);
  EXPECT_TRUE(State().btn_conn.enabled);
  EXPECT_EQ(State().statuslabel.text, u"未连接");
  EXPECT_EQ(State().protocollabel.text, u"连接方式:自动");
  EXPECT_TRUE(State().rb_pptp.checked);
  EXPECT_FALSE(State().rb_mod3.enabled);
  EXPECT_EQ(State().gamenameinfo.text, u"请选择游戏");
  ASSERT_EQ(State().vt1Columns.size(), 4u);
  EXPECT_EQ(State().vt1Columns[3].text, u"模式二");
  EXPECT_EQ(State().vt1Columns[0].width, 170);

  // The name goes along only so that a failing row says which menu was visible.
  struct Hidden {
    const char* name;
    bool visible;
  };
  const Hidden menus[] = {{"N10", State().mm1.N10.visible},
                          {"H1", State().mm1.H1.visible},
                          {"L2TPQ1", State().mm1.L2TPQ1.visible},
                          {"onechangeline", State().mm1.onechangeline.visible},
                          {"N5", State().taskmenu1.N5.visible},
                          {"N6", State().taskmenu1.N6.visible}};
  for (const Hidden& menu : menus) EXPECT_FALSE(menu.visible) << menu.name;
  EXPECT_TRUE(State().mm1.N11.visible);

  struct TimerRow {
    std::string name;
    std::uint32_t intervalMs;
  };
  // The rows are compared by position, so they follow the order in which the loop lists the
  // timers. A timer added to the window needs its row at the matching place.
  const TimerRow expected[] = {
      {"mainshow", 100},       {"Timer1", 2000},          {"dialupstatus", 1000},
      {"dialupcheck", 17000},  {"Timer2", 1000},          {"rast12", 4000},
      {"statuscheck", 218000}, {"autodialstatus", 20000}, {"datecheck", 900000},
      {"vercheck", 15000},     {"autochangeline", 30000}, {"onechangetime", 15000},
      {"healthcheck", 2000}};
  // The batch test's pool and producer keep their own timers ("tp1", "pingthread"),
  // and so does the simulated RAS ("sim.ras").
  std::vector<sim::TimerSnapshot> timers = b_.loop.Timers();
  std::erase_if(timers, [](const sim::TimerSnapshot& timer) {
    return timer.name == "tp1" || timer.name == "pingthread" || timer.name == "sim.ras";
  });
  // Fatal on purpose: the loop below indexes both lists with the same i and relies on equal
  // lengths.
  ASSERT_EQ(timers.size(), std::size(expected));
  for (std::size_t i = 0; i < timers.size(); ++i) {
    EXPECT_EQ(timers[i].name, expected[i].name);
    EXPECT_FALSE(timers[i].enabled) << timers[i].name;
    EXPECT_EQ(timers[i].intervalMs, expected[i].intervalMs) << timers[i].name;
  }
}

// No onLogin is set, so the login window is shown but LoggedIn stays false. The create step then
// ends the process before it sizes route lists, turns on the tray or saves anything.
TEST_F(MainWindowTest, WithoutALoginTheCreateStepClosesAndEndsTheProcess) {
  b_.session.AppDir = u"C:\\Dezor\\";
  main_.FormCreate();
  EXPECT_EQ(b_.launcher.shown, std::vector<std::string>{"login"});
  EXPECT_EQ(State().exitCode, 0);
  EXPECT_TRUE(b_.loop.Terminating());
  EXPECT_EQ(b_.exits.exitCode, 0);
  EXPECT_EQ(b_.log.back(), "exit 0");
  EXPECT_FALSE(b_.tray.enabled);
  EXPECT_EQ(std::count(b_.log.begin(), b_.log.end(), "tray on"), 0);
  EXPECT_FALSE(b_.registry.HasKey(b_.keys.machine));  // nothing saved
  EXPECT_TRUE(b_.prompt.requests.empty());
  EXPECT_EQ(b_.services.routeListSizings, 0);
}

TEST_F(MainWindowTest, AnEnglishLoginEnablesTheTrayWithTheEnglishTitle) {
  // The real login window, driven the way the user does it.
  b_.launcher.onLogin = [this] {
    LoginWindowModel login(b_.context, main_);
    login.FormCreate();
    login.MutableState().lang.selected = 1;
    login.langChange();
    login.MutableState().edt_user.text = u"alice";
    login.MutableState().edt_pass.text = u"pw";
    b_.http.AnswerUrl("http://disc1.test:8000/sysadmin/useradmin/netcheckzelvo21.php",
                      ScriptedHttp::Body(u"1.1.1.1-2.2.2.2|2.1-0-1|10.0.0.1:80|()|1"));
    // The _en page is answered because English was chosen before the login click; a request to
    // another page would miss this answer.
    b_.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21_en.php",
                      ScriptedHttp::Body(u"valid"));
    login.btn_loginClick();
    // If the login did not go through, this reports it here, inside the callback, before the
    // checks on the main window fail for a less obvious reason.
    ASSERT_TRUE(login.State().closeRequested);
  };
  main_.FormCreate();
  EXPECT_TRUE(b_.session.LoggedIn);
  EXPECT_FALSE(State().exitCode);
  EXPECT_EQ(State().caption, u"Dezor Network Game Client v2.1");
  EXPECT_TRUE(b_.tray.enabled);
  EXPECT_EQ(b_.tray.hint, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(b_.services.routeListSizings, 1);
  // The log holds the whole sequence: the RAS components are created before the tray icon appears.
  // Route list sizing is not logged and has its own counter above.
  EXPECT_EQ(b_.log, (CallLog{"CreateRasComponents", "tray on"}));
}

TEST_F(MainWindowTest, InSimulatedModeBothCaptionsSaySoInTheChosenLanguage) {
  // main_ was built with the fixture, before this line, so its caption has to be worked out at the
  // create step or later.
  b_.context.simulatedNetwork = true;
  Text loginCaptionBefore, loginCaptionAfter;
  b_.launcher.onLogin = [&] {
    LoginWindowModel login(b_.context, main_);
    login.FormCreate();
    // Captured inside the callback because the login model lives only as long as the callback
    // runs.
    loginCaptionBefore = login.State().caption;
    login.MutableState().lang.selected = 1;
    login.langChange();
    loginCaptionAfter = login.State().caption;
    b_.session.LoggedIn = true;
  };
  main_.FormCreate();
  EXPECT_EQ(loginCaptionBefore, u"Dezor v2.1 (模拟网络)");
  EXPECT_EQ(loginCaptionAfter, u"Dezor Network Game Client v2.1 (simulated network)");
  EXPECT_EQ(State().caption, u"Dezor Network Game Client v2.1 (simulated network)");
  EXPECT_EQ(b_.title.text, u"Dezor Network Game Client v2.1");  // message boxes keep the title
}

// Showing only marks the set-up as pending and starts the 100 ms mainshow timer. The work is done
// by the tick: nothing is logged at 99 ms, everything at 100 ms.
TEST_F(MainWindowTest, TheSetUpStepRuns100msAfterShowing) {
  b_.session.ControlServerAddress = u"10.0.0.1:80";
  b_.session.GameModeOffered = true;
  b_.session.UserDigest = u"u";
  b_.session.PasswordDigest = u"p";
  b_.registry.Set(b_.keys.user, u"selectdnsindex", Text(u"2"));
  b_.registry.Set(b_.keys.user, u"selectdnsvalue", Text(u"8.8.8.8,8.8.4.4"));
  // Index 1 of the two lines is "Tokyo 2", the name expected in the line label after the tick.
  main_.MutableState().IPAddrTxt = ComboBox{{u"Tokyo 1", u"Tokyo 2"}, 1};

  main_.FormShow();
  EXPECT_TRUE(b_.session.MainSetUpPending);
  b_.loop.AdvanceBy(99);
  EXPECT_TRUE(b_.log.empty());
  b_.loop.AdvanceBy(1);

  EXPECT_EQ(b_.log, (CallLog{"RebuildAreaLists", "ListCurrentAreaLines", "getlocaldns"}));
  // The expected digests come from the same CheckDigestsFor, so this checks which inputs the step
  // passes on and where it stores the results, not the digest formula.
  const CheckDigests digests = CheckDigestsFor(b_.profile, u"u", u"p");
  EXPECT_EQ(b_.session.CheckDigestA, digests.A);
  EXPECT_EQ(b_.session.CheckDigestB, digests.B);
  EXPECT_TRUE(State().sPageControl1.visible);
  EXPECT_TRUE(State().sLabel5.visible);
  EXPECT_EQ(State().linelabel.text, u"当前节点：Tokyo 2");
  EXPECT_EQ(b_.session.DnsChoice, u"2");
  EXPECT_EQ(b_.session.DnsServers, u"8.8.8.8,8.8.4.4");
  EXPECT_EQ(State().web1.url, u"http://10.0.0.1:80/zelvoclient21/maintop.htm");
  EXPECT_EQ(State().web2.url, u"http://10.0.0.1:80/zelvoclient21/news.htm");
  EXPECT_EQ(State().web3.url, u"http://10.0.0.1:80/zelvoclient21/app.htm");
  EXPECT_FALSE(b_.session.MainSetUpPending);
  EXPECT_FALSE(main_.TimerNamed("mainshow").Enabled());

  // Ten more intervals of the timer pass here; a tick that failed to disable it would add to the
  // three log entries.
  b_.loop.AdvanceBy(1000);  // it ran once
  EXPECT_EQ(b_.log.size(), 3u);
}

TEST_F(MainWindowTest, TheSetUpStepFallsBackToTheFirstAreaAndHidesTheGameTabWhenNotOffered) {
  // The failed rebuild is what puts SelectFirstArea into the log between the rebuild and the line
  // listing; the test above, where it succeeds, has no such entry.
  b_.services.rebuildSucceeds = false;
  b_.session.GameModeOffered = false;
  b_.session.UiLanguage = 2;
  main_.FormShow();
  // Called directly, so the tick runs without advancing the loop.
  main_.mainshowTimer();
  EXPECT_EQ(b_.log, (CallLog{"RebuildAreaLists", "SelectFirstArea", "ListCurrentAreaLines",
                             "getlocaldns"}));
  EXPECT_FALSE(State().sPageControl1.visible);
  EXPECT_FALSE(State().sLabel5.visible);
  // No line is selected, so the label ends after its prefix.
  EXPECT_EQ(State().linelabel.text, u"Line:");
  EXPECT_EQ(State().web1.navigate.serial, 0u);  // no control server: nothing to show
}

TEST_F(MainWindowTest, ASetUpTickWithoutAShowingOnlyRefreshesPagesAndSelection) {
  b_.session.ControlServerAddress = u"10.0.0.1:80";
  // Without the pending flag the tick skips the logged calls and the digests, yet it still loads
  // the pages and restores the tab, here 1 from the stored apptype.
  b_.session.MainSetUpPending = false;
  StoreMachine(u"apptype", u"1");
  main_.mainshowTimer();
  EXPECT_TRUE(b_.log.empty());
  EXPECT_EQ(b_.session.CheckDigestA, u"");
  EXPECT_EQ(State().web2.navigate.serial, 1u);
  EXPECT_EQ(State().sPageControl1.activePage, 1);
}

// Each row stores a selection as an earlier run would have saved it and checks what the tick makes
// of it. A saved game that can't be restored leaves the prompt text and the "select" caption in
// place of the "change" one.
TEST_F(MainWindowTest, TheSetUpStepRestoresTheSavedGameAndTab) {
  struct Case {
    const char* name;
    int language;
    const char16_t* routetype;
    const char16_t* gamename;
    const char16_t* gameclass;
    const char16_t* apptype;
    std::optional<int> selected;  // of `routetype` afterwards
    const char16_t* shownGame;
    int page;
    // Null stands for the Traditional form of the "change game" caption, which is converted at run
    // time and compared below.
    const char16_t* addgame;
  };
  const ChineseConverter& cv = b_.converter;
  // The rows keep only the c_str pointer of this text, so it has to outlive them.
  const Text allOtherTraditional = cv.ToTraditional(u"其它所有游戏");
  // Game and tab are restored separately: index 3 is past the three items (0 to 2), so no game is
  // selected, yet tab 1 still is. With "x1" the restoring stops at the bad number and the stored
  // tab 1 is not applied either. A stored "all other games" counts only in the wording of the
  // window's current language.
  const Case cases[] = {
      {"a game list", 1, u"2", u"Game C", u"Server 1", u"1", 2, u"Game C", 1, u"更换游戏"},
      {"all other games", 1, u"0", u"其它所有游戏", u"", u"1", 0, u"其它所有游戏", 1,
       u"更换游戏"},
      {"all other games in English", 2, u"0", u"all other games", u"", u"0", 0,
       u"all other games", 0, u"ChangeGame"},
      {"English text, Chinese window", 1, u"0", u"all other games", u"", u"1", std::nullopt,
       u"请选择游戏", 1, u"选择游戏"},
      {"all other games in Traditional", 3, u"0", allOtherTraditional.c_str(), u"", u"1", 0,
       allOtherTraditional.c_str(), 1, nullptr},
      {"beyond the list", 1, u"3", u"Game D", u"S", u"1", std::nullopt, u"请选择游戏", 1,
       u"选择游戏"},
      {"nothing stored", 1, u"-1", u"-1", u"-1", u"-1", std::nullopt, u"请选择游戏", 0,
       u"选择游戏"},
      {"page out of range", 1, u"-1", u"", u"", u"2", std::nullopt, u"请选择游戏", 0,
       u"选择游戏"},
      {"not a number stops", 1, u"x1", u"Game C", u"S", u"1", std::nullopt, u"请选择游戏", 0,
       u"选择游戏"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    test::MainWindowTestParts parts(b.loop);
    MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
    b.session.UiLanguage = c.language;
    // Stored before the showing, because the tick reads these values only once the window is
    // shown.
    for (auto [name, value] : {std::pair{u"routetype", c.routetype}, {u"gamenameinfo", c.gamename},
                               {u"gameclassinfo", c.gameclass}, {u"gameareainfo", u"Area 9"},
                               {u"apptype", c.apptype}}) {
      b.registry.Set(b.keys.machine, name, Text(value));
    }
    main.MutableState().routetype.items = {u"其它所有游戏", u"Game B", u"Game C"};
    main.FormShow();
    main.mainshowTimer();

    EXPECT_EQ(main.State().routetype.selected, c.selected);
    EXPECT_EQ(main.State().gamenameinfo.text, c.shownGame);
    EXPECT_EQ(main.State().sPageControl1.activePage, c.page);
    const Text addgame = c.addgame ? Text(c.addgame) : cv.ToTraditional(u"更换游戏");
    EXPECT_EQ(main.State().addgame.text, addgame);
  }
}

TEST_F(MainWindowTest, CloseQuestion) {
  struct Case {
    const char* name;
    bool connected;
    // Also decides whether an answer is queued: a row without one expects that no prompt was made
    // at all.
    std::optional<PromptAnswer> answer;  // none: no question expected
    bool closes;
  };
  const Case cases[] = {
      {"not connected", false, std::nullopt, true},
      {"connected, yes", true, PromptAnswer::Yes, true},
      {"connected, no", true, PromptAnswer::No, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ConnectionBench bench(u"5");
    test::UiTestBench& b = bench.b;
    MainWindowModel& main = bench.main;
    if (c.connected) {
      main.btn_connClick();
      b.loop.AdvanceBy(1000);
      ASSERT_EQ(bench.Phase(), ConnectionPhase::Connected);
    }
    // Taken after connecting, so that only a hang-up caused by the close request would raise it.
    const std::size_t hangUps = bench.parts.ras.HangUps().size();
    if (c.answer) b.prompt.answers.push_back(*c.answer);
    main.Close();

    // Fatal because the next check reads the first request.
    ASSERT_EQ(b.prompt.requests.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(b.prompt.requests[0],
                (PromptRequest{PromptIcon::Question, PromptButtons::YesNo, u"Dezor v2.1",
                               u"VPN正在连接,关闭将断开VPN连接,您确定要关闭吗"}));
    }
    EXPECT_EQ(main.State().exitCode.has_value(), c.closes);
    EXPECT_EQ(b.loop.Terminating(), c.closes);
    EXPECT_EQ(b.exits.requests, c.closes ? 1 : 0);
    // A refused close minimises the window instead: the serial counts such requests, so it is 1
    // after "no" and 0 when the window closes.
    EXPECT_EQ(main.State().minimize.serial, c.closes ? 0u : 1u);
    // Refusing leaves the connection alone.
    if (!c.closes) {
      EXPECT_TRUE(b.log.empty());
      EXPECT_EQ(bench.Phase(), ConnectionPhase::Connected);
      EXPECT_EQ(bench.parts.ras.HangUps().size(), hangUps);
    }
  }
}

// Sets up something for each part of the close to undo: batch files on disk, a running batch test,
// a registered hot key and a selection to save.
TEST_F(MainWindowTest, TheCloseStepUndoesInOrderAndSavesTheSelectionWhenLoggedIn) {
  b_.session.LoggedIn = true;
  b_.session.AppDir = u"C:\\Dezor\\";
  b_.disk.AddFile(u"C:\\Dezor\\route.bat");
  b_.disk.AddFile(u"C:\\Dezor\\delroute.bat");
  MainWindowState& s = main_.MutableState();
  s.AreaTxt2 = ComboBox{{u"Asia", u"Europe"}, 1};
  s.IPAddrTxt = ComboBox{{u"Paris 1"}, 0};
  s.sPageControl1.activePage = 1;
  s.routetype = ComboBox{{u"all", u"Game B"}, 1};
  s.gameareainfo.text = u"Area";
  s.gamenameinfo.text = u"Game B";
  s.gameclassinfo.text = u"Server 2";
  main_.btn_speedClick();
  ASSERT_TRUE(main_.BatchTest().Running());
  b_.session.Options.HotKeyEnabled = Switch::On;
  b_.session.Options.HotKeyName = u"F9";
  // Changing the options alone registers nothing; the key is taken when the settings are applied.
  main_.HotKey().ApplySettings();
  ASSERT_EQ(parts_.hotKeys.registered.size(), 1u);
  bool savedBeforeHooks = false;
  bool keyReleasedBeforeHooks = false;
  // Registry writes and hot key releases don't appear in the log, so their order is sampled here:
  // by the time FreeRasComponents runs, the selection must be saved and the key released.
  b_.services.onCall = [&](const std::string& call) {
    if (call != "FreeRasComponents") return;
    savedBeforeHooks = Machine(u"apptype").has_value();
    keyReleasedBeforeHooks = parts_.hotKeys.registered.empty();
  };

  main_.FormClose();

  // The exact order counts: the tray icon goes first, then the batch files and the RAS components,
  // and the exit request comes last.
  EXPECT_EQ(b_.log, (CallLog{"tray off", "delete delroute.bat", "delete route.bat",
                             "FreeRasComponents", "exit 0"}));
  EXPECT_EQ(parts_.network.Calls(), std::vector<std::string>{"RestoreNetworkOnExit"});
  EXPECT_TRUE(savedBeforeHooks);
  EXPECT_TRUE(keyReleasedBeforeHooks);
  // Releasing the key must also give back its atom, or the count would stay above zero.
  EXPECT_EQ(parts_.hotKeys.atomReferences, 0);
  // Combo boxes and the tab are saved as their index in text form: "Europe" is item 1 and becomes
  // "1", "Paris 1" is item 0 and becomes "0".
  const std::pair<const char16_t*, const char16_t*> saved[] = {
      {u"AREACombobox2", u"1"}, {u"IPCombobox2", u"0"},      {u"apptype", u"1"},
      {u"routetype", u"1"},     {u"gameareainfo", u"Area"}, {u"gamenameinfo", u"Game B"},
      {u"gameclassinfo", u"Server 2"}};
  for (auto [name, value] : saved) {
    EXPECT_EQ(Machine(name), sim::SimValue(Text(value))) << TextToUtf8(name);
  }
  EXPECT_FALSE(main_.BatchTest().Running());
  EXPECT_FALSE(b_.disk.Exists(u"C:\\Dezor\\route.bat"));
  EXPECT_FALSE(b_.disk.Exists(u"C:\\Dezor\\delroute.bat"));
  EXPECT_TRUE(b_.loop.Terminating());
  EXPECT_EQ(State().exitCode, 0);

  main_.Close();  // the process is already ending: nothing runs twice
  EXPECT_EQ(b_.log.size(), 5u);
  EXPECT_EQ(b_.exits.requests, 1);
  EXPECT_EQ(parts_.network.Calls().size(), 1u);
}

TEST_F(MainWindowTest, TheCloseStepSavesNothingWithoutALoginAndSkipsMissingBatchFiles) {
  b_.session.AppDir = u"C:\\Dezor\\";
  b_.session.LoggedIn = false;
  main_.FormClose();
  // Not even the key is created, so an exit from the login window leaves an earlier user's saved
  // selection as it was.
  EXPECT_FALSE(b_.registry.HasKey(b_.keys.machine));
  // Neither file exists on the disk, yet both deletes are requested and the close still ends with
  // exit code 0.
  EXPECT_EQ(b_.disk.DeleteRequests(),
            (std::vector<Text>{u"C:\\Dezor\\delroute.bat", u"C:\\Dezor\\route.bat"}));
  EXPECT_EQ(State().exitCode, 0);
}

TEST_F(MainWindowTest, AboutBoxInEachLanguage) {
  struct Case {
    int language;
    Text caption;
    Text text;
  };
  const Case cases[] = {
      {0, u"关于", u"Dezor v2.1"},
      {2, u"About", u"Dezor Network Game Client v2.1"},
      {3, b_.converter.ToTraditional(u"关于"), u"Dezor v2.1"},
  };
  for (const Case& c : cases) {
    b_.session.UiLanguage = c.language;
    // The rows share the fixture's prompt, so the requests of the row before must go first.
    b_.prompt.requests.clear();
    main_.N1Click();
    main_.N8Click();
    const PromptRequest expected{PromptIcon::None, PromptButtons::Ok, c.caption, c.text};
    EXPECT_EQ(b_.prompt.requests, (std::vector<PromptRequest>{expected, expected}));
  }
}

TEST_F(MainWindowTest, MenuCommands) {
  b_.session.HelpUrl = u"http://10.0.0.1:80/rtclient/help.htm";
  b_.session.FaqUrl = u"http://10.0.0.1:80/rtclient/qa.htm";
  b_.session.UserNoticeUrl = u"file:///C:/Windows/notepad.exe";  // never opened
  b_.session.NewsUrl = u"http://10.0.0.1:80/rtclient/gg.htm";
  main_.V1Click();
  main_.A1Click();
  main_.N12Click();
  main_.N13Click();
  main_.N3Click();
  // Five clicks but four addresses: the file: address is dropped, while the http and https ones
  // reach the shell in click order.
  EXPECT_EQ(b_.shell.opened,
            (std::vector<Text>{u"http://10.0.0.1:80/rtclient/help.htm",
                               u"http://10.0.0.1:80/rtclient/qa.htm",
                               u"http://10.0.0.1:80/rtclient/gg.htm",
                               u"https://www.dezor.example/buy.html"}));

  main_.N11Click();
  main_.N4Click();
  main_.N15Click();
  main_.N16Click();
  EXPECT_EQ(b_.launcher.shown,
            (std::vector<std::string>{"registration", "password", "settings", "settings"}));

  main_.N9Click();
  main_.TrayIconLeftClick();
  // The menu item and the tray click each ask for one restore, and the serial counts them.
  EXPECT_EQ(State().restore.serial, 2u);

  main_.FormKeyPress(u'x');
  main_.FormKeyPress(13);
  main_.N5Click();
  main_.N6Click();
  main_.N14Click();
  // The five calls above must add up to exactly this: one line list refresh, two connect runs and
  // one disconnect run. The letter x starts no connection of its own.
  EXPECT_EQ(b_.log, CallLog{"RefreshLineList"});
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_connClick"), 2u);
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_disconnClick"), 1u);
}

TEST(MainWindowExitTest, ExitWhileConnectedDisconnectsFirst) {
  test::ConnectionBench bench(u"5");
  bench.main.btn_connClick();
  bench.b.loop.AdvanceBy(1000);
  ASSERT_EQ(bench.Phase(), ConnectionPhase::Connected);
  // Unlike a plain Close while connected, which asks first, this command disconnects before it
  // closes, so no question is left to ask.
  bench.main.N7Click();
  EXPECT_EQ(test::HandlerRuns(bench.b.diagnostics, "btn_disconnClick"), 1u);
  EXPECT_TRUE(bench.b.prompt.requests.empty());  // disconnected: no question
  EXPECT_EQ(bench.main.State().exitCode, 0);
}

TEST_F(MainWindowTest, TheVersionReminderShowsTwoBalloonsAndStops) {
  b_.session.ServerVersion = u"2.2";
  main_.StartVersionReminder();
  b_.loop.AdvanceBy(15000);
  EXPECT_EQ(b_.tray.balloons.size(), 1u);
  b_.loop.AdvanceBy(15000);
  EXPECT_EQ(b_.tray.balloons.size(), 2u);
  EXPECT_EQ(b_.tray.balloons[0].title, u"更新提示");
  // The third tick shows no balloon and only switches the timer off. The 60000 ms after it would
  // hold four more ticks.
  b_.loop.AdvanceBy(15000);
  EXPECT_FALSE(main_.TimerNamed("vercheck").Enabled());
  b_.loop.AdvanceBy(60000);
  EXPECT_EQ(b_.tray.balloons.size(), 2u);
}

TEST_F(MainWindowTest, TheAccountCheckDisconnectsOrReminds) {
  struct Case {
    const char16_t* answer;
    bool disconnects;
    std::size_t balloons;
  };
  // Of the two answers with days left, 2 brings a balloon and 9 does not; the exact limit between
  // them is not fixed by these rows.
  const Case cases[] = {
      {u"expire", true, 0},
      {u"剩余天数:2", false, 1},
      {u"剩余天数:9", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.answer));
    test::UiTestBench b;
    test::MainWindowTestParts parts(b.loop);
    MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
    b.session.ControlServerAddress = u"10.0.0.1:80";
    b.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/datecheckzelvo21.php",
                     ScriptedHttp::Body(c.answer));
    // The timer starts disabled, so it is switched on by hand; 900000 ms is one interval and gives
    // a single check.
    main.TimerNamed("datecheck").SetEnabled(true);
    b.loop.AdvanceBy(900000);

    // Handler runs are counted because nothing is connected here: the disconnect handler must run
    // on expiry even so.
    EXPECT_EQ(test::HandlerRuns(b.diagnostics, "btn_disconnClick"), c.disconnects ? 1u : 0u);
    if (c.disconnects) {
      EXPECT_EQ(main.State().statuslabel.text, u"已经断开");
      EXPECT_EQ(b.prompt.Texts(),
                std::vector<Text>{u"此帐户已过期，请及时充值后才能使用此功能"});
    } else {
      EXPECT_TRUE(b.prompt.requests.empty());
    }
    EXPECT_EQ(b.tray.balloons.size(), c.balloons);
  }
}

}  // namespace
}  // namespace dezor
