#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ipchange/HotKeyNames.h"
#include "core/lines/LineCatalogue.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

// "203.0.113.7" as the catalogue encodes a server address.
constexpr char16_t kEncodedServer[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
constexpr std::uint16_t kF9 = 0x78;

// The catalogue of the lines given, all in area "上海" with scheme "5" (no
// connection check) and the same server.
Text CatalogueOf(const std::vector<Text>& names) {
  Text catalogue = u"[上海]\r\n";
  for (const Text& name : names) catalogue += name + u"=" + kEncodedServer + u",35%,1,5\r\n";
  return catalogue;
}

// A main window logged in as abc whose tree lists `lines`, connected on row
// `connectedRow`: what each case of a table starts from.
struct ConnectedWindow {
  ConnectedWindow(const std::vector<Text>& lines, std::size_t connectedRow) {
    b.session.LoggedIn = true;
    b.session.UserName = u"abc";
    b.session.UserPassword = u"pw";
    b.session.LineCatalogue = ParseCatalogue(CatalogueOf(lines));
    main.MutableState().AreaTxt2 = ComboBox{{u"上海"}, 0};
    main.Lines().ListAreaLines(u"上海", u"", true);
    main.vt1Click(connectedRow);
    main.btn_connClick();
    b.loop.AdvanceBy(1000);
  }

  test::UiTestBench b;
  test::MainWindowTestParts parts{b.loop};
  MainWindowModel main{b.context, parts.Parts(), parts.Connection(), parts.IpChange()};
};

// A main window logged in as abc whose tree lists the lines given, the first
// focused and selected.
class IpChangeTest : public ::testing::Test {
 protected:
  void SetUp() override { UseLines({u"上海01", u"上海02", u"上海03"}); }
  void TearDown() override { EXPECT_EQ(main_.Connection().Machine().RefusedTransitions(), 0); }

  void UseLines(const std::vector<Text>& names) {
    Session& session = b_.session;
    session.LoggedIn = true;
    session.UserName = u"abc";
    session.UserPassword = u"pw-abc";
    session.ControlServerAddress = u"10.0.0.1:80";
    session.LineCatalogue = ParseCatalogue(CatalogueOf(names));
    State().AreaTxt2 = ComboBox{{u"上海"}, 0};
    main_.Lines().ListAreaLines(u"上海", u"", true);
    main_.vt1FocusChanged(0);
  }
  void Search(TextView text) {
    State().linenametxt.text = Text(text);
    main_.linenamesearchClick();
  }
  // Connects the focused row's line (as the connect button does) and lets it come up.
  void ConnectRow(std::size_t row) {
    main_.vt1Click(row);
    main_.btn_connClick();
    b_.loop.AdvanceBy(1000);
    ASSERT_EQ(Phase(), ConnectionPhase::Connected);
  }
  void AutoChangeOn(Switch clearsCache = Switch::Off) {
    ConnectionOptions& options = b_.session.Options;
    options.AutoChangeEnabled = Switch::On;
    options.AutoChangeSeconds = 30;
    options.AutoChangeClearsCache = clearsCache;
  }
  void HotKeyOn(Switch clearsCache = Switch::Off) {
    ConnectionOptions& options = b_.session.Options;
    options.HotKeyEnabled = Switch::On;
    options.HotKeyName = u"F9";
    options.HotKeyClearsCache = clearsCache;
  }

  MainWindowState& State() { return main_.MutableState(); }
  ConnectionPhase Phase() const { return main_.Connection().Phase(); }
  bool Enabled(std::string_view timer) { return b_.loop.FindTimer(timer)->Enabled(); }
  Text FocusedName() {
    const LineTree& tree = State().vt1;
    return tree.Focused() ? tree.Find(*tree.Focused())->name : Text(u"(none)");
  }
  Text RowName(std::optional<LineNodeId> row) {
    return row ? State().vt1.Find(*row)->name : Text(u"(none)");
  }
  std::size_t Dials() const { return parts_.ras.Dials().size(); }

  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
};

TEST_F(IpChangeTest, AnAutomaticTickDisconnectsThenDialsTheNextRowWithItsWaits) {
  AutoChangeOn();
  ConnectRow(0);
  ASSERT_TRUE(Enabled("autochangeline"));
  ASSERT_EQ(b_.loop.FindTimer("autochangeline")->Interval(), 40000u);
  // What the window shows at the first pump of the change's waits.
  std::optional<Text> statusInWait;
  std::optional<ConnectionPhase> phaseInWait;
  b_.loop.SetWaitObserver([&] {
    if (statusInWait) return;
    statusInWait = State().statuslabel.text;
    phaseInWait = Phase();
  });

  b_.loop.AdvanceBy(38999);  // the first tick is due 40 s after the connect
  EXPECT_EQ(Dials(), 1u);
  EXPECT_FALSE(statusInWait.has_value());
  b_.loop.AdvanceBy(1);
  b_.loop.SetWaitObserver(nullptr);
  EXPECT_EQ(statusInWait, Text(u"正在准备连接下一条线路"));
  EXPECT_EQ(phaseInWait, ConnectionPhase::Connected);  // a second's wait before the disconnect

  ASSERT_EQ(Dials(), 2u);
  ASSERT_EQ(parts_.ras.HangUps().size(), 1u);
  // A second, the disconnect, two seconds, the dial.
  EXPECT_GE(parts_.ras.Dials()[1].startedAt, 43000u);
  EXPECT_LT(parts_.ras.Dials()[1].startedAt, 44000u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
  EXPECT_EQ(FocusedName(), u"上海02");
  EXPECT_EQ(State().IPAddrTxt.SelectedText(), u"上海02");
  EXPECT_EQ(RowName(b_.session.CurrentLineNode), u"上海02");
  EXPECT_EQ(RowName(b_.session.SelectedLineNode), u"上海02");
  EXPECT_TRUE(Enabled("autochangeline"));  // the changer's disconnect keeps the schedule
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_TRUE(Enabled("autochangeline"));
}

TEST_F(IpChangeTest, TheNextRowWrapsAtTheEndAndAOneRowTreeRedialsItsLine) {
  struct Case {
    std::vector<Text> lines;
    std::size_t connected;
    Text next;
  };
  const Case cases[] = {
      {{u"上海01", u"上海02", u"上海03"}, 1, u"上海03"},
      {{u"上海01", u"上海02", u"上海03"}, 2, u"上海01"},
      {{u"上海01"}, 0, u"上海01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines.size()) + " rows, from row " + std::to_string(c.connected));
    ConnectedWindow w(c.lines, c.connected);
    test::UiTestBench& b = w.b;
    test::MainWindowTestParts& parts = w.parts;
    MainWindowModel& main = w.main;
    ASSERT_EQ(main.Connection().Phase(), ConnectionPhase::Connected);
    b.session.Options.HotKeyEnabled = Switch::On;

    main.HotKeyDown();  // runs to its end on the virtual clock: 2 s, disconnect, 2 s, dial
    EXPECT_EQ(parts.ras.Dials().size(), 2u);
    EXPECT_EQ(main.State().linelabel.text, u"连接线路：" + c.next);
    EXPECT_EQ(main.State().IPAddrTxt.SelectedText(), c.next);
    EXPECT_EQ(main.Connection().Machine().RefusedTransitions(), 0);
  }
}

TEST_F(IpChangeTest, AfterASearchTheChangeWalksTheRowsShown) {
  UseLines({u"上海A1", u"上海B1", u"上海A2"});
  Search(u"A");
  ASSERT_EQ(State().vt1.Size(), 2u);
  ConnectRow(0);
  HotKeyOn();
  main_.HotKeyDown();
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海A2");
  EXPECT_EQ(FocusedName(), u"上海A2");
}

TEST_F(IpChangeTest, TheOneKeyChangeClearsTheCacheBeforeItsDisconnectTheAutomaticOneAfter) {
  HotKeyOn(Switch::On);
  AutoChangeOn(Switch::On);
  ConnectRow(0);
  std::vector<ConnectionPhase> phasesAtClear;
  parts_.browserData.onCall = [&] { phasesAtClear.push_back(Phase()); };

  main_.HotKeyDown();
  EXPECT_EQ(parts_.browserData.calls, (std::vector<std::string>{"ClearIeCookies", "ClearIeCache"}));
  EXPECT_EQ(phasesAtClear,
            (std::vector<ConnectionPhase>{ConnectionPhase::Connected, ConnectionPhase::Connected}));
  b_.loop.AdvanceBy(1000);
  ASSERT_EQ(Phase(), ConnectionPhase::Connected);

  phasesAtClear.clear();
  parts_.browserData.calls.clear();
  b_.loop.AdvanceBy(40000);  // the automatic change's tick
  EXPECT_EQ(parts_.browserData.calls, (std::vector<std::string>{"ClearIeCookies", "ClearIeCache"}));
  EXPECT_EQ(phasesAtClear, (std::vector<ConnectionPhase>{ConnectionPhase::Idle, ConnectionPhase::Idle}));
}

TEST_F(IpChangeTest, AClearThatBreaksOffEndsTheChangeSilently) {
  struct Case {
    const char* name;
    bool oneKey;
    bool cookiesBreakOff;
    ConnectionPhase after;
  };
  const Case cases[] = {
      // One-key: before the disconnect, so the line stays up; no lockout.
      {"one-key, cookies", true, true, ConnectionPhase::Connected},
      {"one-key, cache", true, false, ConnectionPhase::Connected},
      // Automatic: after the disconnect, so the line stays down.
      {"automatic, cookies", false, true, ConnectionPhase::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectedWindow w({u"上海01", u"上海02"}, 0);
    test::UiTestBench& b = w.b;
    test::MainWindowTestParts& parts = w.parts;
    MainWindowModel& main = w.main;
    ConnectionOptions& options = b.session.Options;
    options.HotKeyEnabled = SwitchOf(c.oneKey);
    options.HotKeyClearsCache = Switch::On;
    options.AutoChangeEnabled = SwitchOf(!c.oneKey);
    options.AutoChangeSeconds = 30;
    options.AutoChangeClearsCache = Switch::On;
    parts.browserData.cookiesBreakOff = c.cookiesBreakOff;
    parts.browserData.cacheBreakOff = !c.cookiesBreakOff;

    if (c.oneKey) {
      main.HotKeyDown();
    } else {
      main.Connection().btn_connClick();  // arms the automatic change
      b.loop.AdvanceBy(1000);
      b.loop.AdvanceBy(40000);
    }
    b.loop.AdvanceBy(5000);
    EXPECT_EQ(main.Connection().Phase(), c.after);
    EXPECT_EQ(parts.ras.Dials().size(), c.oneKey ? 1u : 2u);  // no dial after the clear
    EXPECT_TRUE(b.prompt.requests.empty());
    EXPECT_EQ(main.State().statuslabel.text, u"正在清理缓存和cookies");
    EXPECT_FALSE(b.loop.FindTimer("onechangetime")->Enabled());
  }
}

TEST_F(IpChangeTest, ASecondOneKeyChangeInsideTheLockoutIsRefusedAndOneAfterItWorks) {
  HotKeyOn();
  ConnectRow(0);
  main_.HotKeyDown();
  ASSERT_EQ(Dials(), 2u);
  ASSERT_TRUE(Enabled("onechangetime"));
  const std::uint64_t lockedAt = b_.loop.Now();

  b_.loop.AdvanceBy(14000);
  main_.HotKeyDown();
  EXPECT_EQ(Dials(), 2u);
  ASSERT_EQ(b_.prompt.requests.size(), 1u);
  EXPECT_EQ(b_.prompt.requests[0].text, u"你更换IP太频繁了，别累坏了，请稍等一下即可");
  EXPECT_EQ(b_.prompt.requests[0].icon, PromptIcon::Warning);

  // The lockout's tick, 15 s after the change, waits 12 s more before it ends.
  b_.loop.AdvanceTo(lockedAt + 15000);
  EXPECT_FALSE(Enabled("onechangetime"));
  EXPECT_GE(b_.loop.Now(), lockedAt + 27000);
  main_.HotKeyDown();
  EXPECT_EQ(Dials(), 3u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海03");
}

TEST_F(IpChangeTest, WithTheHotKeyOffAPressOnlyStartsTheLockout) {
  ConnectRow(0);
  main_.HotKeyDown();
  EXPECT_EQ(Dials(), 1u);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_TRUE(Enabled("onechangetime"));
}

TEST_F(IpChangeTest, ACommandInsideTheChangesWaitStopsTheChange) {
  HotKeyOn();
  ConnectRow(0);
  // The user disconnects while the change waits its first two seconds.
  bool clicked = false;
  b_.loop.SetWaitObserver([&] {
    if (clicked) return;
    clicked = true;
    main_.btn_disconnClick();
  });
  main_.HotKeyDown();
  b_.loop.SetWaitObserver(nullptr);
  b_.loop.AdvanceBy(5000);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Dials(), 1u);
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海01");
}

TEST_F(IpChangeTest, AnAutomaticChangeAfterAFailedDeadlineGivesTheNextDialItsDeadline) {
  AutoChangeOn();
  parts_.ras.QueueScript({.neverDecides = true});
  main_.vt1Click(0);
  main_.btn_connClick();
  // The deadline gives the dial up and kicks the change, which runs inside
  // that tick: a second, its own second, the disconnect, two seconds, the dial.
  b_.loop.AdvanceBy(17000);
  ASSERT_EQ(Dials(), 2u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
  EXPECT_TRUE(Enabled("dialupcheck"));
  EXPECT_TRUE(Enabled("autochangeline"));
}

TEST_F(IpChangeTest, AFailedDialMovesOnToTheNextLineAfterASecondAndTheScheduleGoesOn) {
  AutoChangeOn();
  b_.session.Options.AutoChangeSeconds = 180;
  parts_.ras.QueueScript({.failWithError = 691});
  main_.vt1Click(0);
  main_.btn_connClick();
  std::optional<std::uint64_t> changeStarted;
  b_.loop.SetWaitObserver([&] {
    if (!changeStarted && State().statuslabel.text == u"正在准备连接下一条线路") {
      changeStarted = b_.loop.Now();
    }
  });
  b_.loop.AdvanceBy(8000);
  b_.loop.SetWaitObserver(nullptr);
  // The dial watcher sees the failure at 1 s, the hang-up takes 100 ms, then
  // the kick waits a second before the change starts.
  EXPECT_EQ(changeStarted, 2100u);
  ASSERT_EQ(Dials(), 2u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
  EXPECT_TRUE(Enabled("autochangeline"));
  EXPECT_EQ(b_.loop.FindTimer("autochangeline")->Interval(), 190000u);

  // An interval longer than a timer takes is kicked as the longest one.
  b_.session.Options.AutoChangeSeconds = 4294968;
  parts_.ras.QueueScript({.failWithError = 691});
  main_.btn_disconnClick();
  main_.vt1Click(0);
  main_.btn_connClick();
  b_.loop.AdvanceBy(8000);
  EXPECT_EQ(Dials(), 4u);
  EXPECT_EQ(b_.loop.FindTimer("autochangeline")->Interval(), 0x7FFFFFFFu);
}

// A dial that negotiates until it is hung up and then reports 720 half a
// second later, as a server that never answers does.
sim::SimRasDialScript HangsThenReports720() {
  return {.neverDecides = true, .errorAfterHangUp = 720, .errorAfterHangUpMs = 500};
}

TEST_F(IpChangeTest, TheLateErrorOfAGivenUpDialLeavesTheAutomaticChangeRunning) {
  UseLines({u"上海01", u"上海02"});
  AutoChangeOn();
  b_.session.Options.AutoChangeSeconds = 60;
  parts_.ras.QueueScript(HangsThenReports720());
  main_.vt1Click(0);
  main_.btn_connClick();
  // The deadline gives the dial up at 17 s and kicks the change; the late 720
  // arrives inside the kick's second.
  b_.loop.AdvanceBy(20000);
  ASSERT_EQ(Dials(), 2u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
  EXPECT_TRUE(Enabled("autochangeline"));
  EXPECT_EQ(b_.loop.FindTimer("autochangeline")->Interval(), 70000u);
  b_.loop.AdvanceBy(2000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
}

TEST_F(IpChangeTest, AOneKeyChangeInsideTheKicksWaitLeavesTheAutomaticChangeRunning) {
  UseLines({u"上海01", u"上海02", u"上海03"});
  AutoChangeOn();
  HotKeyOn();
  parts_.ras.QueueScript({.neverDecides = true});
  main_.vt1Click(0);
  main_.btn_connClick();
  // The deadline gives the dial up at 17 s and kicks the change: the hot key
  // is pressed inside the kick's second.
  bool pressed = false;
  b_.loop.SetWaitObserver([&] {
    if (pressed || Phase() != ConnectionPhase::Idle) return;
    pressed = true;
    main_.HotKeyDown();
  });
  b_.loop.AdvanceBy(22000);
  b_.loop.SetWaitObserver(nullptr);
  ASSERT_TRUE(pressed);
  b_.loop.AdvanceBy(5000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_TRUE(Enabled("autochangeline"));
}

TEST_F(IpChangeTest, AOneKeyChangeDuringADialDialsTheNextLineWhenTheOldDialReportsLate) {
  UseLines({u"上海01", u"上海02"});
  HotKeyOn();
  parts_.ras.QueueScript(HangsThenReports720());
  main_.vt1Click(0);
  main_.btn_connClick();
  b_.loop.AdvanceBy(3000);
  main_.HotKeyDown();  // 2 s, the disconnect, 2 s (the 720 arrives here), the dial
  b_.loop.AdvanceBy(6000);
  ASSERT_EQ(Dials(), 2u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
}

TEST_F(IpChangeTest, TheFirstOneKeyChangeAfterAConnectFromTheLineBoxTakesTheNextLine) {
  HotKeyOn();
  // A user who never clicked the tree: the line box names the first line.
  State().vt1.SetFocused(std::nullopt);
  ASSERT_FALSE(State().vt1.Focused().has_value());
  ASSERT_EQ(State().IPAddrTxt.SelectedText(), u"上海01");
  main_.btn_connClick();
  b_.loop.AdvanceBy(1000);
  ASSERT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(RowName(b_.session.CurrentLineNode), u"上海01");

  main_.HotKeyDown();
  ASSERT_EQ(Dials(), 2u);
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海02");
}

TEST(HotKeyNamesTest, TheNineNamesAndNothingElse) {
  const std::pair<const char16_t*, std::uint16_t> keys[] = {
      {u"F6", 0x75}, {u"F7", 0x76},   {u"F8", 0x77}, {u"F9", 0x78},  {u"F10", 0x79},
      {u"F11", 0x7A}, {u"F12", 0x7B}, {u"HOME", 0x24}, {u"END", 0x23},
  };
  for (const auto& [name, key] : keys) EXPECT_EQ(VirtualKeyOf(name), key) << TextToUtf8(name);
  for (const char16_t* name : {u"", u"f9", u"F5", u"F13", u"Home", u"PAUSE"}) {
    EXPECT_FALSE(VirtualKeyOf(name).has_value()) << TextToUtf8(name);
  }
}

TEST_F(IpChangeTest, TheSettingsKeyIsRegisteredPressedAndReleased) {
  HotKeyOn();
  ConnectRow(0);
  parts_.hotKeys.onPress = [&] { main_.HotKeyDown(); };
  main_.HotKey().ApplySettings();
  EXPECT_EQ(b_.session.HotKeyAtom, sim::SimHotKeys::kAtomId);
  ASSERT_TRUE(parts_.hotKeys.Press(kF9));
  EXPECT_EQ(Dials(), 2u);
  EXPECT_FALSE(parts_.hotKeys.Press(0x77));  // F8 is not ours

  // A changed key replaces the old one.
  b_.session.Options.HotKeyName = u"F8";
  main_.HotKey().ApplySettings();
  EXPECT_EQ(parts_.hotKeys.registered.size(), 1u);
  EXPECT_EQ(parts_.hotKeys.atomReferences, 1);

  b_.session.Options.HotKeyEnabled = Switch::Off;
  main_.HotKey().ApplySettings();
  EXPECT_TRUE(parts_.hotKeys.registered.empty());
  EXPECT_EQ(parts_.hotKeys.atomReferences, 0);
}

TEST_F(IpChangeTest, AKeyAnotherProgramHoldsIsNamedOnceInTheStatusLine) {
  HotKeyOn();
  parts_.hotKeys.heldElsewhere.insert(kF9);
  main_.HotKey().ApplySettings();
  EXPECT_EQ(State().statuslabel.text, u"热键 F9 已被其他程序占用，一键换IP不可用");
  bool logged = false;
  for (const sim::LogLine& line : b_.diagnostics.Lines()) {
    logged = logged || (line.area == "ipchange" && line.message.find(u"error 1409") != Text::npos);
  }
  EXPECT_TRUE(logged);

  State().statuslabel.text = u"连接成功";
  main_.HotKey().ApplySettings();  // the dialog's confirm registers again
  EXPECT_EQ(State().statuslabel.text, u"连接成功");
  EXPECT_TRUE(parts_.hotKeys.registered.empty());
}

TEST_F(IpChangeTest, TheCloseStepReleasesTheKey) {
  HotKeyOn();
  main_.HotKey().ApplySettings();
  ASSERT_EQ(parts_.hotKeys.registered.size(), 1u);
  main_.FormClose();
  EXPECT_TRUE(parts_.hotKeys.registered.empty());
  EXPECT_EQ(parts_.hotKeys.atomReferences, 0);
}

}  // namespace
}  // namespace dezor
