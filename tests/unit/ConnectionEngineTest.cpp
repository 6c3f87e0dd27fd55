#include <gtest/gtest.h>

#include <algorithm>

#include "core/lines/LineCatalogue.h"
#include "core/ui/MainWindowModel.h"
#include "core/vpn/ConnectionEngine.h"
#include "core/ui/PhaseAgreement.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "unit/ConnectionBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;
using sim::SimRasDialScript;
using test::ConnectionBench;
using test::kAliceDz24Credential;
using test::kIpcheckUrl;
using test::kVpnAliceTwice;

class ConnectionTest : public ::testing::Test {
 protected:
  // Every test's road stays on the state machine's table.
  void TearDown() override { EXPECT_EQ(main_.Connection().Machine().RefusedTransitions(), 0); }
  void UseLine(TextView scheme) { bench_.UseLine(scheme); }
  void AnswerIpcheck(TextView reply) {
    b_.http.AnswerUrl(kIpcheckUrl, ScriptedHttp::Body(Text(reply)));
  }

  MainWindowState& State() { return bench_.State(); }
  ConnectionPhase Phase() const { return bench_.Phase(); }
  bool Enabled(std::string_view timer) { return bench_.Enabled(timer); }
  std::uint32_t Interval(std::string_view timer) { return b_.loop.FindTimer(timer)->Interval(); }
  // Connects and lets the dial come up (the dial watcher's first tick).
  void ConnectAndWait() {
    main_.Connection().btn_connClick();
    b_.loop.AdvanceBy(1000);
    ASSERT_EQ(Phase(), ConnectionPhase::Connected);
  }
  bool SelectionLocked() {
    const MainWindowState& s = State();
    return !s.IPAddrTxt.enabled && !s.AreaTxt2.enabled && !s.btn_conn.enabled &&
           s.btn_disconn.enabled && !s.rb_pptp.enabled && !s.rb_lp2p.enabled && !s.cesu.enabled &&
           !s.linenametxt.enabled && !s.addgame.enabled;
  }
  bool SelectionUnlocked() {
    const MainWindowState& s = State();
    return s.IPAddrTxt.enabled && s.AreaTxt2.enabled && s.btn_conn.enabled &&
           !s.btn_disconn.enabled && s.rb_pptp.enabled && s.rb_lp2p.enabled && s.cesu.enabled &&
           s.linenametxt.enabled && s.addgame.enabled && s.btn_speed.enabled && s.vt1Enabled;
  }

  const ConnectionRecord& Record() const { return main_.Connection().Record(); }

  ConnectionBench bench_{u"5"};
  test::UiTestBench& b_ = bench_.b;
  MainWindowModel& main_ = bench_.main;
  sim::SimRas& ras_ = bench_.parts.ras;
  sim::RecordingNetworkChanges& network_ = bench_.parts.network;
};

TEST_F(ConnectionTest, SchemeFiveDialsTheAccountBehindItsPrefixAndComesUp) {
  main_.btn_connClick();

  EXPECT_TRUE(b_.http.Requests().empty());  // no connection check for scheme "5"
  ASSERT_EQ(ras_.Dials().size(), 1u);
  EXPECT_EQ(ras_.Dials()[0].credentials.userName, u"davuravav05\\abc");
  EXPECT_EQ(ras_.Dials()[0].credentials.password, u"pw-abc");
  // 09:05:07.045 on 26 May, the simulated clock's start.
  EXPECT_EQ(Record().entryName, u"052695745");
  EXPECT_EQ(Record().uniqueId.substr(0, 13), u"2026052695745");
  EXPECT_EQ(Record().uniqueId.size(), 21u);
  const auto entry = ras_.FindEntry(u"052695745");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->properties.localPhoneNumber, u"203.0.113.7");
  EXPECT_EQ(entry->properties.deviceName, u"WAN 微型端口 (PPTP)");
  EXPECT_TRUE(entry->properties.remoteDefaultGateway);
  ASSERT_EQ(network_.Calls(), std::vector<std::string>{"PrepareRoutesBeforeDial"});
  EXPECT_EQ(network_.Changes()[0].serverAddress, u"203.0.113.7");

  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_TRUE(SelectionLocked());
  EXPECT_FALSE(State().vt1Enabled);
  EXPECT_EQ(State().statuslabel.text, u"正在建立连接");
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"正在建立连接");
  EXPECT_EQ(State().linelabel.text, u"连接线路：上海01");
  for (const char* timer : {"dialupstatus", "Timer2", "rast12", "dialupcheck"}) {
    EXPECT_TRUE(Enabled(timer)) << timer;
  }

  b_.loop.AdvanceBy(1000);  // the dial came up at 800 ms; both watchers tick at 1 s
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(State().statuslabel.text, u"连接成功");
  EXPECT_EQ(State().statuslabel.fontColor, kRed);
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"服务器连接成功");
  EXPECT_EQ(Record().tunnelClientIp, u"10.8.0.2");
  EXPECT_TRUE(ras_.EntryNames().empty());  // the live connection needs no entry
  EXPECT_FALSE(State().com_game.enabled);
  EXPECT_TRUE(State().btn_disconn.enabled);
  EXPECT_FALSE(Enabled("dialupstatus"));
  EXPECT_FALSE(Enabled("dialupcheck"));
  EXPECT_TRUE(main_.Connection().WatcherRuns(Watcher::Announcement));  // while connected, once
  EXPECT_TRUE(Enabled("autodialstatus"));
  EXPECT_TRUE(Enabled("rast12"));
  // The account's own password: no status reports and no account checks.
  EXPECT_FALSE(Enabled("statuscheck"));
  EXPECT_FALSE(Enabled("datecheck"));
  EXPECT_EQ(network_.CountOf("ApplyNetworkOnConnected"), 1u);
  // The announcement, once.
  b_.loop.AdvanceBy(2000);
  ASSERT_EQ(b_.tray.balloons.size(), 1u);
  EXPECT_EQ(b_.tray.balloons[0].text, u"用户名:abc\r\n剩余30天");
}

TEST_F(ConnectionTest, TheConnectionCheckRepliesDecideTheCredentials) {
  struct Case {
    const char* name;
    Text reply;
    bool dials;
    Text userName;
    Text password;
    bool accountPassword;
    Text statusLabel;     // when it does not dial
    std::size_t messages;  // message boxes shown
  };
  const ServiceProfile& p = b_.profile;
  const Case cases[] = {
      {"empty", u"", false, {}, {}, true, u"服务器繁忙或此时网络质量差，请更换线路或稍后再试", 0},
      {"use account", p.UseAccountReply, true, u"abc", u"pw-abc", true, {}, 0},
      {"issued pair", Text(kVpnAliceTwice) + p.IssuedCredentialSeparator + kAliceDz24Credential,
       true, u"vpn_alice", u"aliceDz24", false, {}, 0},
      {"account name", u"lead" + p.AccountNameSeparator + kVpnAliceTwice, true, u"vpn_alice",
       u"pw-abc", true, {}, 0},
      {"issued name empty", Text(kVpnAliceTwice) + p.IssuedCredentialSeparator, false, {}, {}, true,
       u"连接已经断开", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"2");
    test::UiTestBench& b = bench.b;
    test::MainWindowTestParts& parts = bench.parts;
    MainWindowModel& main = bench.main;
    b.http.AnswerUrl(kIpcheckUrl, ScriptedHttp::Body(c.reply));

    main.btn_connClick();

    ASSERT_EQ(b.http.Requests().size(), 1u);  // sent once, never to the fallback
    EXPECT_EQ(b.http.Requests()[0].readTimeoutMs, 4000u);
    EXPECT_EQ(b.prompt.requests.size(), c.messages);
    if (c.dials) {
      ASSERT_EQ(parts.ras.Dials().size(), 1u);
      EXPECT_EQ(parts.ras.Dials()[0].credentials.userName, c.userName);
      EXPECT_EQ(parts.ras.Dials()[0].credentials.password, c.password);
      EXPECT_EQ(main.Connection().Record().dialsWithAccountPassword, c.accountPassword);
      EXPECT_EQ(main.Connection().Phase(), ConnectionPhase::Dialing);
    } else {
      EXPECT_TRUE(parts.ras.Dials().empty());
      EXPECT_EQ(main.State().statuslabel.text, c.statusLabel);
      EXPECT_EQ(main.Connection().Phase(), ConnectionPhase::Idle);
      EXPECT_TRUE(main.State().btn_conn.enabled);  // the full disconnect unlocked
      EXPECT_FALSE(main.State().btn_disconn.enabled);
      EXPECT_EQ(parts.network.CountOf("RestoreNetworkOnDisconnect"), 1u);
    }
  }
}

TEST_F(ConnectionTest, IssuedCredentialsStartTheChecksAndNeverReachTheLog) {
  UseLine(u"2");
  AnswerIpcheck(Text(kVpnAliceTwice) + b_.profile.IssuedCredentialSeparator +
                kAliceDz24Credential);
  ConnectAndWait();
  EXPECT_TRUE(Enabled("statuscheck"));
  EXPECT_TRUE(Enabled("datecheck"));

  const std::vector<sim::LogLine> lines = b_.diagnostics.Lines();
  ASSERT_FALSE(lines.empty());
  for (const sim::LogLine& line : lines) {
    for (const Text& secret : {Record().dialPassword, b_.session.UserPassword,
                               Record().dialUserName, Text(u"aliceDz24"), Text(u"vpn_alice")}) {
      EXPECT_EQ(line.message.find(secret), Text::npos) << TextToUtf8(line.message);
    }
  }
  // Every phase change is logged.
  const auto logged = [&](TextView text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const sim::LogLine& line) { return line.message == text; });
  };
  EXPECT_TRUE(logged(u"phase idle -> preparing (btn_connClick)"));
  EXPECT_TRUE(logged(u"phase preparing -> dialing (btn_connClick)"));
  EXPECT_TRUE(logged(u"phase dialing -> connected (dialupstatus)"));
}

TEST_F(ConnectionTest, ModeTwoPassesTheRasManGate) {
  struct Case {
    const char* name;
    ProhibitIpSecState found;
    bool dials;
    std::uint64_t dialAt;
    std::vector<Text> messages;
    std::vector<std::string> networkCalls;
  };
  const Case cases[] = {
      {"already set", ProhibitIpSecState::Set, true, 0, {},
       {"PrepareRoutesBeforeDial", "ReadProhibitIpSec"}},
      {"missing", ProhibitIpSecState::NotSet, true, 10000,
       {u"1、此台电脑是第一次使用L2TP模式，点击确定后将自动进行必要的参数设置，请稍等10秒左右"
        u"\r\n\r\n2、如果导致您的网络断线或无法成功连接，请重新启动电脑再试"},
       {"PrepareRoutesBeforeDial", "ReadProhibitIpSec", "SetProhibitIpSec",
        "ForceL2tpPrerequisites"}},
      {"no RasMan key", ProhibitIpSecState::KeyMissing, false, 0,
       {u"系统出错，不支持模式二，将以模式一连接"},
       {"PrepareRoutesBeforeDial", "ReadProhibitIpSec", "RestoreNetworkOnDisconnect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"1");
    test::UiTestBench& b = bench.b;
    test::MainWindowTestParts& parts = bench.parts;
    MainWindowModel& main = bench.main;
    main.MutableState().rb_pptp.checked = false;
    main.MutableState().rb_lp2p.checked = true;
    parts.network.prohibitIpSec = c.found;
    std::vector<Text> statusDuringWait;
    parts.ras.SetScript({.neverDecides = true});

    main.btn_connClick();

    EXPECT_EQ(b.prompt.Texts(), c.messages);
    for (const PromptRequest& request : b.prompt.requests) {
      EXPECT_EQ(request.icon, PromptIcon::None);
    }
    EXPECT_EQ(parts.network.Calls(), c.networkCalls);
    ASSERT_EQ(parts.ras.Dials().size(), c.dials ? 1u : 0u);
    if (c.dials) {
      EXPECT_EQ(parts.ras.Dials()[0].startedAt, c.dialAt);
      const auto entry = parts.ras.FindEntry(bench.main.Connection().Record().entryName);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->properties.deviceName, u"WAN 微型端口 (L2TP)");
      EXPECT_EQ(entry->properties.vpnStrategy, RasVpnStrategy::L2tpOnly);
    } else {
      EXPECT_EQ(main.Connection().Phase(), ConnectionPhase::Idle);
    }
  }
}

TEST_F(ConnectionTest, TheL2tpPreparationShowsItsRedStatusWhileItWaits) {
  State().rb_pptp.checked = false;
  State().rb_lp2p.checked = true;
  Text statusDuringWait;
  std::optional<Rgb> colourDuringWait;
  auto probe = b_.loop.CreateTimer("probe", 5000, [&] {
    statusDuringWait = State().statuslabel.text;
    colourDuringWait = State().statuslabel.fontColor;
  });
  probe->SetEnabled(true);
  main_.btn_connClick();
  EXPECT_EQ(statusDuringWait, u"正在进行L2TP设置，请稍等10秒左右......");
  EXPECT_EQ(colourDuringWait, kRed);
  EXPECT_EQ(network_.prohibitIpSec, ProhibitIpSecState::Set);
}

TEST_F(ConnectionTest, DialErrorsAndTheDeadline) {
  struct Case {
    const char* name;
    SimRasDialScript script;
    std::uint64_t runFor;
    Text status;
    bool routetypeEnabled;
  };
  const Case cases[] = {
      {"691", {.failWithError = 691}, 1000, u"错误：691 用户名和密码无法验证", false},
      {"720", {.failWithError = 720}, 1000, u"错误：720 无法连接，请更换线路", false},
      // 1001 is not a dial error for the dial watcher; the deadline gives up.
      {"1001", {.failWithError = 1001}, 17000, u"不能连接，请更换其它线路再试", true},
      {"still negotiating", {.neverDecides = true}, 17000, u"不能连接，请更换其它线路再试",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"1");
    test::UiTestBench& b = bench.b;
    test::MainWindowTestParts& parts = bench.parts;
    MainWindowModel& main = bench.main;
    parts.ras.SetScript(c.script);

    main.btn_connClick();
    b.loop.AdvanceBy(c.runFor - 1);
    EXPECT_EQ(main.Connection().Phase(), ConnectionPhase::Dialing);
    b.loop.AdvanceBy(1);

    EXPECT_EQ(main.Connection().Phase(), ConnectionPhase::Idle);
    EXPECT_EQ(main.State().statuslabel.text, c.status);
    EXPECT_EQ(main.State().statuslabel.fontColor, kRed);
    EXPECT_EQ(main.State().routetype.enabled, c.routetypeEnabled);
    EXPECT_TRUE(main.State().btn_conn.enabled);
    EXPECT_FALSE(main.Connection().Connected());
    EXPECT_FALSE(b.loop.FindTimer("dialupstatus")->Enabled());
    EXPECT_FALSE(b.loop.FindTimer("dialupcheck")->Enabled());
    EXPECT_FALSE(b.loop.FindTimer("rast12")->Enabled());
    EXPECT_TRUE(parts.ras.EntryNames().empty());
    EXPECT_TRUE(parts.ras.ActiveConnections().empty());
    EXPECT_EQ(parts.network.CountOf("RestoreNetworkOnDisconnect"), 1u);
  }
}

TEST_F(ConnectionTest, ARasErrorAfterTheDeadlineReplacesItsText) {
  ras_.SetScript({.neverDecides = true, .errorAfterHangUp = 720, .errorAfterHangUpMs = 500});
  main_.btn_connClick();
  b_.loop.AdvanceBy(17000);
  EXPECT_EQ(State().statuslabel.text, u"不能连接，请更换其它线路再试");
  EXPECT_TRUE(State().routetype.enabled);
  EXPECT_FALSE(Enabled("dialupstatus"));

  // The dialer still reports the given-up dial's error.
  b_.loop.AdvanceBy(2000);
  EXPECT_EQ(State().statuslabel.text, u"错误：720 无法连接，请更换线路");
  EXPECT_FALSE(State().routetype.enabled);  // as after any dial failure
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  EXPECT_EQ(PhaseDisagreement(main_), "");
}

TEST_F(ConnectionTest, ADropWithRedialOnRedialsEveryRedialSeconds) {
  b_.session.Options.RedialEnabled = Switch::On;
  b_.session.Options.RedialSeconds = 60;
  ras_.QueueScript({.dropAfterMs = 5000});
  ras_.QueueScript({.neverDecides = true});  // the line does not come back at first
  ConnectAndWait();                           // up at 1 s, watcher every 20 s
  b_.loop.AdvanceBy(20000);                   // dropped at 5.8 s; the watcher sees it at 21 s

  EXPECT_EQ(b_.tray.balloons.back(), (TrayBalloon{u"断开提示", u"已经停止加速"}));
  ASSERT_EQ(ras_.Dials().size(), 2u);
  EXPECT_EQ(ras_.Dials()[1].startedAt, 21000u);
  EXPECT_EQ(Record().redialCount, 1);
  EXPECT_EQ(Interval("autodialstatus"), 60000u);
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(network_.CountOf("RestoreNetworkOnDisconnect"), 1u);

  // The deadline gives the second dial up; the next redial comes with the watcher.
  b_.loop.AdvanceBy(60000);
  ASSERT_EQ(ras_.Dials().size(), 3u);
  EXPECT_EQ(ras_.Dials()[2].startedAt, 81000u);
  EXPECT_EQ(Record().redialCount, 2);
  b_.loop.AdvanceBy(1000);  // the default script connects this one
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  b_.loop.AdvanceBy(60000);
  EXPECT_EQ(ras_.Dials().size(), 3u);  // up at the tick: no more redials
}

TEST_F(ConnectionTest, TheTrayPictureShowsWhetherTheConnectionIsUp) {
  using enum TrayPicture;
  b_.session.Options.RedialEnabled = Switch::On;
  ras_.QueueScript({.failWithError = 691});
  main_.btn_connClick();
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  EXPECT_TRUE(b_.tray.pictures.empty()) << "a failed dial leaves the disconnected picture";

  ras_.QueueScript({.dropAfterMs = 5000});
  ConnectAndWait();
  EXPECT_EQ(b_.tray.pictures, (std::vector<TrayPicture>{Connected}));

  b_.loop.AdvanceBy(20000);  // the drop watcher finds the drop and redials
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(b_.tray.pictures, (std::vector<TrayPicture>{Connected, Disconnected}));
  b_.loop.AdvanceBy(1000);  // the redial is up
  EXPECT_EQ(b_.tray.pictures, (std::vector<TrayPicture>{Connected, Disconnected, Connected}));

  main_.FormKeyPress(13);  // Enter while connected: a new connect sequence
  EXPECT_EQ(b_.tray.pictures.back(), Disconnected);
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(b_.tray.pictures.back(), Connected);

  main_.btn_disconnClick();
  EXPECT_EQ(b_.tray.pictures,
            (std::vector<TrayPicture>{Connected, Disconnected, Connected, Disconnected, Connected,
                                      Disconnected}));
}

TEST_F(ConnectionTest, ADropWithRedialOffRepeatsItsNoticeUntilDisconnected) {
  ras_.QueueScript({.dropAfterMs = 5000});
  ConnectAndWait();
  b_.loop.AdvanceBy(20000);
  EXPECT_EQ(State().statuslabel.text, u"已停止加速");
  EXPECT_EQ(b_.tray.balloons.size(), 2u);  // the announcement and the drop
  EXPECT_FALSE(State().routetype.enabled);
  EXPECT_EQ(Phase(), ConnectionPhase::Dropped);
  b_.loop.AdvanceBy(40000);
  EXPECT_EQ(b_.tray.balloons.size(), 4u);  // every 20 s
  EXPECT_EQ(ras_.Dials().size(), 1u);

  main_.btn_disconnClick();
  EXPECT_FALSE(Enabled("autodialstatus"));
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  b_.loop.AdvanceBy(60000);
  EXPECT_EQ(b_.tray.balloons.size(), 4u);
}

TEST_F(ConnectionTest, TheRedialCapStopsTheWatcherAtTheTwoHundredthRedial) {
  b_.session.Options.RedialEnabled = Switch::On;
  b_.session.Options.RedialSeconds = std::nullopt;  // keeps the 20 s interval
  // Every connection drops 5 s after it came up, and the watcher redials it
  // at its next look, 20 s after the last.
  for (int i = 0; i < 202; ++i) ras_.QueueScript({.dropAfterMs = 5000});
  ConnectAndWait();
  for (int second = 0; second < 199 * 20 + 20; ++second) {
    if (Record().redialCount == 199 && Phase() == ConnectionPhase::Connected) break;
    b_.loop.AdvanceBy(1000);
  }
  ASSERT_EQ(Record().redialCount, 199);
  ASSERT_EQ(Phase(), ConnectionPhase::Connected);
  ASSERT_EQ(ras_.Dials().size(), 200u);
  // The watcher's next look finds the drop.
  for (int step = 0; step < 200 && Record().redialCount == 199; ++step) b_.loop.AdvanceBy(100);
  EXPECT_EQ(ras_.Dials().size(), 201u);  // the 200th redial is still made
  EXPECT_EQ(Record().redialCount, 200);
  EXPECT_EQ(Interval("autodialstatus"), 20000u);
  EXPECT_FALSE(Enabled("autodialstatus"));

  // The redialled connection comes up and arms the watcher again: its drop
  // gets one more redial, after which the watcher stops again.
  b_.loop.AdvanceBy(1000);
  EXPECT_TRUE(Enabled("autodialstatus"));
  b_.loop.AdvanceBy(20000);
  EXPECT_EQ(ras_.Dials().size(), 202u);
  EXPECT_EQ(Record().redialCount, 201);
  EXPECT_FALSE(Enabled("autodialstatus"));
}

TEST_F(ConnectionTest, ARedialTakesOnlyAPositiveRedialInterval) {
  struct Case {
    const char* name;
    std::optional<int> seconds;
    std::uint32_t interval;
  };
  const Case cases[] = {{"45 s", 45, 45000},
                        {"none read", std::nullopt, 20000},
                        {"zero", 0, 20000},
                        {"negative", -30, 20000},
                        // Past 4 294 967 s, seconds × 1000 no longer fits 32 bits: the
                        // interval is the longest a timer takes, not a few seconds.
                        {"past 32 bits in ms", 4294968, 0x7FFFFFFF},
                        {"the largest number", 2147483647, 0x7FFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"5");
    bench.b.session.Options.RedialEnabled = Switch::On;
    bench.b.session.Options.RedialSeconds = c.seconds;
    bench.parts.ras.QueueScript({.dropAfterMs = 5000});
    bench.parts.ras.QueueScript({.neverDecides = true});
    bench.main.btn_connClick();
    // Up at 1 s and dropped at 6 s; the drop watcher sees it at 21 s and redials.
    bench.b.loop.AdvanceBy(21000);
    ASSERT_EQ(bench.parts.ras.Dials().size(), 2u);
    EXPECT_EQ(bench.b.loop.FindTimer("autodialstatus")->Interval(), c.interval);
  }
}

TEST_F(ConnectionTest, DisconnectDuringADialHangsUpAndALateErrorStillShows) {
  ras_.SetScript({.neverDecides = true, .errorAfterHangUp = 691, .errorAfterHangUpMs = 500});
  b_.session.Options.AutoChangeEnabled = Switch::On;
  b_.session.Options.AutoChangeSeconds = 60;
  main_.btn_connClick();
  EXPECT_TRUE(Enabled("autochangeline"));
  b_.loop.AdvanceBy(300);
  const RasHandle dial = Record().handle;

  main_.btn_disconnClick();
  EXPECT_EQ(State().statuslabel.text, u"连接已经断开");
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"连接已断开");
  EXPECT_TRUE(SelectionUnlocked());
  EXPECT_TRUE(State().com_game.enabled);
  EXPECT_TRUE(State().btn_zz.enabled);
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{dial});
  EXPECT_TRUE(ras_.EntryNames().empty());
  EXPECT_FALSE(Enabled("autochangeline"));
  EXPECT_FALSE(Enabled("dialupstatus"));
  EXPECT_FALSE(Enabled("Timer2"));

  // The dialer still reports the hung-up dial's late error.
  b_.loop.AdvanceBy(2000);
  EXPECT_EQ(State().statuslabel.text, u"错误：691 用户名和密码无法验证");
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
}

TEST_F(ConnectionTest, ALateErrorOfAReplacedDialDoesNotLandOnTheDialThatGotItsHandle) {
  // Windows may hand a freed handle value to the next dial. The first dial is
  // replaced by Enter at 300 ms and reports 720 half a second after its
  // hang-up, while the second dial, under the same handle value, negotiates.
  ras_.reuseFreedHandles = true;
  ras_.QueueScript({.neverDecides = true, .errorAfterHangUp = 720, .errorAfterHangUpMs = 500});
  ras_.QueueScript({.progressStates = {0}, .connectAfterMs = 1500});
  main_.btn_connClick();
  b_.loop.AdvanceBy(300);
  main_.FormKeyPress(13);
  ASSERT_EQ(ras_.Dials().size(), 2u);
  ASSERT_EQ(ras_.Dials()[1].handle, ras_.Dials()[0].handle);

  b_.loop.AdvanceBy(1000);  // the old dial's 720 has arrived
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_NE(main_.Connection().Connection().ConnectState(), 720u);
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(State().statuslabel.text, u"连接成功");
}

TEST_F(ConnectionTest, EnglishTextsOfTheWholeRoad) {
  b_.session.UiLanguage = 2;
  b_.session.Options.RedialEnabled = Switch::Off;
  ras_.QueueScript({.dropAfterMs = 5000});
  main_.btn_connClick();
  EXPECT_EQ(State().statuslabel.text, u"Connecting...");
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"Connecting....");
  EXPECT_EQ(State().linelabel.text, u"Line:上海01");
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(State().statuslabel.text, u"Connected");
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"Connected");
  EXPECT_EQ(b_.tray.balloons.back().text, u"UserName:abc\r\n剩余30天");
  b_.loop.AdvanceBy(20000);
  EXPECT_EQ(State().statuslabel.text, u"Disconnected");
  EXPECT_EQ(b_.tray.balloons.back(), (TrayBalloon{u"Status Info", u"vpn is disconnected"}));
  main_.btn_disconnClick();
  EXPECT_EQ(State().statuslabel.text, u"Disconected");
  EXPECT_EQ(State().StatusBar1_Panel0.text, u"Disconnected");
}

TEST_F(ConnectionTest, ExitWhileConnectedDisconnectsThenUndoesEverything) {
  ConnectAndWait();
  b_.session.AppDir = u"C:\\Dezor\\";
  main_.N7Click();
  EXPECT_EQ(State().exitCode, 0);
  EXPECT_TRUE(b_.prompt.requests.empty());  // disconnected first: no close question
  EXPECT_EQ(ras_.HangUps().size(), 1u);
  EXPECT_TRUE(ras_.ActiveConnections().empty());
  EXPECT_TRUE(ras_.EntryNames().empty());
  const std::vector<std::string> calls = network_.Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"RestoreNetworkOnDisconnect", "RestoreNetworkOnExit"}));
}

TEST_F(ConnectionTest, ClosingWhileConnectedHangsUpInTheCloseStep) {
  ConnectAndWait();
  b_.prompt.answers.push_back(PromptAnswer::Yes);
  main_.Close();
  EXPECT_EQ(State().exitCode, 0);
  EXPECT_TRUE(ras_.ActiveConnections().empty());
  EXPECT_EQ(network_.Calls().back(), "RestoreNetworkOnExit");
}

TEST_F(ConnectionTest, NoWatcherRunsWhileTheCloseStepWaitsForTheHangUp) {
  // Redial on. The connection is replaced by a dial that negotiates for good
  // and whose hang-up takes 3 s, in which the drop watcher falls due.
  b_.session.Options.RedialEnabled = Switch::On;
  ras_.QueueScript({});
  ras_.QueueScript({.neverDecides = true, .hangUpMs = 3000});
  ConnectAndWait();  // the drop watcher first falls due 20 s from now
  b_.loop.AdvanceBy(10000);
  main_.FormKeyPress(13);
  b_.loop.AdvanceBy(9500);
  ASSERT_EQ(Phase(), ConnectionPhase::Dialing);
  main_.Close();
  EXPECT_EQ(State().exitCode, 0);
  EXPECT_EQ(ras_.Dials().size(), 2u);  // no redial after the network was restored
  EXPECT_EQ(network_.Calls().back(), "RestoreNetworkOnExit");
  EXPECT_EQ(network_.CountOf("PrepareRoutesBeforeDial"), 2u);
}

TEST_F(ConnectionTest, AutomaticChangeIsArmedByTheConnectButtonOnly) {
  struct Case {
    const char* name;
    std::optional<int> seconds;
    bool viaChanger;
    bool armed;
    std::uint32_t interval;
  };
  const Case cases[] = {{"29", 29, false, false, 30000},
                        {"30", 30, false, true, 40000},
                        {"not a number", std::nullopt, false, false, 30000},
                        {"IP changer", 30, true, false, 30000},
                      {"past 32 bits in ms", 4294968, false, true, 0x7FFFFFFF},
                      {"longest a timer takes", 2147473, false, true, 2147483000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"1");
    test::UiTestBench& b = bench.b;
    test::MainWindowTestParts& parts = bench.parts;
    MainWindowModel& main = bench.main;
    b.session.Options.AutoChangeEnabled = Switch::On;
    b.session.Options.AutoChangeSeconds = c.seconds;
    if (c.viaChanger) {
      main.Connection().btn_conn2Click();
    } else {
      main.btn_connClick();
    }
    EXPECT_EQ(parts.ras.Dials().size(), 1u);
    EXPECT_EQ(b.loop.FindTimer("autochangeline")->Enabled(), c.armed);
    EXPECT_EQ(b.loop.FindTimer("autochangeline")->Interval(), c.interval);
  }
}

TEST_F(ConnectionTest, FailuresBeforeTheDial) {
  // No line: the focus goes to the line box and nothing else happens.
  State().IPAddrTxt = ComboBox{{}, std::nullopt, u"  "};
  main_.btn_connClick();
  EXPECT_EQ(State().focusIPAddrTxt.serial, 1u);
  EXPECT_TRUE(SelectionUnlocked());
  EXPECT_TRUE(network_.Calls().empty());

  // A line the catalogue does not have: the window stays locked.
  State().IPAddrTxt = ComboBox{{u"上海99"}, 0};
  main_.btn_connClick();
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{u"发生错误，请关闭程序再重新运行"});
  EXPECT_TRUE(SelectionLocked());
  EXPECT_TRUE(ras_.Dials().empty());
  main_.btn_disconnClick();
  EXPECT_TRUE(SelectionUnlocked());

  // The entry cannot be written: the help message and the full disconnect.
  UseLine(u"1");
  ras_.faults.setEntryProperties = 621;
  main_.btn_connClick();
  EXPECT_EQ(b_.prompt.Texts().back().substr(0, 6), u"无法建立连接");
  EXPECT_TRUE(SelectionUnlocked());
  EXPECT_TRUE(ras_.Dials().empty());

  // The dial cannot start: its number and text; the prepared routes stay.
  ras_.faults.setEntryProperties = 0;
  ras_.SetScript({.dialResult = 633});
  network_.Clear();
  main_.btn_connClick();
  EXPECT_EQ(State().statuslabel.text.substr(0, 7), u"错误代码633");
  EXPECT_TRUE(SelectionUnlocked());
  EXPECT_TRUE(State().routetype.enabled);
  EXPECT_TRUE(ras_.EntryNames().empty());
  EXPECT_EQ(network_.Calls(), std::vector<std::string>{"PrepareRoutesBeforeDial"});
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
}

TEST_F(ConnectionTest, EnterWhileConnectedRedialsTheSelectedLine) {
  ConnectAndWait();
  const RasHandle first = Record().handle;
  main_.FormKeyPress(13);
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{first});
  ASSERT_EQ(ras_.Dials().size(), 2u);
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
}

TEST_F(ConnectionTest, ALateErrorOfAnAbandonedDialDoesNotFailTheNextDial) {
  // The first dial never decides and reports 691 half a second after its
  // hang-up; Enter abandons it for a new dial that reports its first state
  // at once and connects 3 s later.
  ras_.QueueScript({.neverDecides = true, .errorAfterHangUp = 691, .errorAfterHangUpMs = 500});
  ras_.QueueScript({.progressStates = {0}, .connectAfterMs = 3000});
  main_.btn_connClick();
  b_.loop.AdvanceBy(300);
  const RasHandle abandoned = Record().handle;
  main_.FormKeyPress(13);
  ASSERT_EQ(ras_.Dials().size(), 2u);
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{abandoned});
  EXPECT_NE(Record().handle, abandoned);

  // The late 691 arrives while the new dial negotiates, before the dial
  // watcher's next tick.
  b_.loop.AdvanceBy(1500);
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{abandoned});
  b_.loop.AdvanceBy(3000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(State().statuslabel.text, u"连接成功");
}

// Commands and timers that run inside another handler's waits act only on
// their own attempt: a late report, a watcher's tick or a click inside a wait
// never tears down, or dials beside, the attempt that is waiting.
TEST_F(ConnectionTest, ALateErrorArrivingBeforeTheNextDialStartsIsNotTheNextAttempts) {
  // The first dial never decides and reports 691 half a second after its
  // hang-up. Enter abandons it for a line that needs the connection check,
  // which takes the server 3 s: the late 691 and the still armed dial watcher
  // fall due in the pump after it, before the new dial starts.
  UseLine(u"2");
  AnswerIpcheck(b_.profile.UseAccountReply);
  ras_.QueueScript({.neverDecides = true, .errorAfterHangUp = 691, .errorAfterHangUpMs = 500});
  ras_.QueueScript({});
  main_.btn_connClick();
  b_.loop.AdvanceBy(300);
  b_.http.onSend = [&](const HttpRequest&) { b_.loop.Block(3000); };
  main_.FormKeyPress(13);

  ASSERT_EQ(ras_.Dials().size(), 2u);
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(State().statuslabel.text, u"正在建立连接");
  EXPECT_EQ(network_.CountOf("RestoreNetworkOnDisconnect"), 0u);
  EXPECT_TRUE(SelectionLocked());
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(State().statuslabel.text, u"连接成功");
  EXPECT_FALSE(State().IPAddrTxt.enabled);
  EXPECT_FALSE(State().AreaTxt2.enabled);
  EXPECT_FALSE(State().rb_pptp.enabled);
  EXPECT_EQ(PhaseDisagreement(main_), "");
}

TEST_F(ConnectionTest, EnterWhileConnectedLeavesOneTunnelWhenTheDropWatcherFallsDueInItsWait) {
  // Redial on; the drop watcher falls due 20 s after the connection came up,
  // inside the connection check of the Enter pressed half a second before.
  b_.session.Options.RedialEnabled = Switch::On;
  UseLine(u"2");
  AnswerIpcheck(b_.profile.UseAccountReply);
  ConnectAndWait();
  b_.loop.AdvanceBy(19500);
  b_.http.onSend = [&](const HttpRequest&) { b_.loop.Block(1000); };
  main_.FormKeyPress(13);

  EXPECT_EQ(ras_.Dials().size(), 2u) << "no redial nested in the connect";
  EXPECT_EQ(Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(Record().handle, ras_.Dials().back().handle);
  b_.loop.AdvanceBy(1000);
  EXPECT_EQ(Phase(), ConnectionPhase::Connected);
  ASSERT_EQ(ras_.ActiveConnections().size(), 1u);
  EXPECT_EQ(ras_.ActiveConnections()[0].handle, ras_.Dials().back().handle);
  // The prepared host routes stayed: only the replaced connection's network was undone.
  EXPECT_EQ(network_.CountOf("RestoreNetworkOnDisconnect"), 1u);
  EXPECT_EQ(Record().redialCount, 0);
}

TEST_F(ConnectionTest, ADisconnectDuringModeTwosServiceWaitCancelsTheDial) {
  State().rb_pptp.checked = false;
  State().rb_lp2p.checked = true;
  auto click = b_.loop.CreateTimer("disconnect click", 4000, [&] { main_.btn_disconnClick(); });
  click->SetEnabled(true);
  main_.btn_connClick();
  click->SetEnabled(false);

  EXPECT_EQ(network_.CountOf("ForceL2tpPrerequisites"), 1u);
  EXPECT_TRUE(ras_.Dials().empty());
  EXPECT_TRUE(ras_.EntryNames().empty());
  EXPECT_EQ(Phase(), ConnectionPhase::Idle);
  EXPECT_TRUE(SelectionUnlocked());
  EXPECT_EQ(State().statuslabel.text, u"连接已经断开");
  EXPECT_EQ(PhaseDisagreement(main_), "");
}

}  // namespace
}  // namespace dezor
