// The L2TP preparation as the main window reaches it: the connect sequence's
// mode-two gate and the hidden `L2TPQ1` command, over the simulated registry
// and service manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/lines/LineCatalogue.h"
#include "core/netconfig/L2tpPrerequisites.h"
#include "core/ui/MainWindowModel.h"
#include "platform/sim/SimServices.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

const RegistryKey kRasManKey{RegistryRoot::LocalMachine,
                             u"SYSTEM\\CurrentControlSet\\Services\\RasMan\\Parameters"};
// "203.0.113.7" as the catalogue encodes a server address.
constexpr char16_t kEncodedServer[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";

// Routes and DNS recorded only; the L2TP calls go to the real preparation.
class NetworkWithL2tp final : public NetworkChanges {
 public:
  // Keeps references only, so both objects must outlive this one; ModeTwoWindow declares them
  // before it.
  NetworkWithL2tp(NetworkChanges& recorded, L2tpPrerequisites& l2tp)
      : recorded_(recorded), l2tp_(l2tp) {}
  void PrepareRoutesBeforeDial(TextView server, const RoutingChoice& choice) override {
    recorded_.PrepareRoutesBeforeDial(server, choice);
  }
  void ApplyNetworkOnConnected(const RoutingChoice& choice) override {
    recorded_.ApplyNetworkOnConnected(choice);
  }
  void RestoreNetworkOnDisconnect() override { recorded_.RestoreNetworkOnDisconnect(); }
  void RestoreLocalDns() override { recorded_.RestoreLocalDns(); }
  void RestoreNetworkOnExit() override { recorded_.RestoreNetworkOnExit(); }
  // From here on the calls reach the real preparation, so its registry writes and service requests
  // can be checked.
  ProhibitIpSecState ReadProhibitIpSec() override { return l2tp_.ReadProhibitIpSec(); }
  bool SetProhibitIpSec() override { return l2tp_.SetProhibitIpSec(); }
  void ForceL2tpPrerequisites() override { l2tp_.ForceL2tpPrerequisites(); }

 private:
  NetworkChanges& recorded_;
  L2tpPrerequisites& l2tp_;
};

// The main window with mode two chosen and one line selected, on a machine
// with the dial-up services of Windows.
struct ModeTwoWindow {
  // Sets up all that a click on connect reads: a logged-in user, a catalogue with one line, and
  // the choices in the window.
  ModeTwoWindow() {
    services.AddWindowsRasServices();
    b.session.LoggedIn = true;
    b.session.UserName = u"abc";
    b.session.UserPassword = u"pw-abc";
    // The area and line names must match the texts selected in the two combo boxes below, or the
    // click would find no server to dial.
    b.session.LineCatalogue =
        ParseCatalogue(u"[上海]\r\n上海01=" + Text(kEncodedServer) + u",35%,1,1\r\n");
    MainWindowState& state = main.MutableState();
    state.AreaTxt2 = ComboBox{{u"上海"}, 0};
    state.IPAddrTxt = ComboBox{{u"上海01"}, 0};
    state.rb_pptp.checked = false;
    state.rb_lp2p.checked = true;
    // The dial stays undecided, so a click leaves a single dial whose start time can be read, with
    // no outcome to set off further steps.
    parts.ras.SetScript({.neverDecides = true});
  }

  // The order of these members matters: each is built from references to those above it, and main,
  // which uses them all, comes last and is destroyed first.
  test::UiTestBench b;
  test::MainWindowTestParts parts{b.loop};
  sim::SimServices services{b.loop};
  L2tpPrerequisites l2tp{b.registry, services, b.loop, b.diagnostics};
  NetworkWithL2tp network{parts.network, l2tp};
  MainWindowModel main{b.context, parts.Parts(), {parts.ras, network, parts.clock}, parts.IpChange()};
};

TEST(L2tpModeTwoTest, TheGatePreparesOnlyAMachineThatLacksTheValue) {
  struct Case {
    const char* name;
    bool keyExists;
    // Empty means that the value is absent, which is a different case from a value of 0.
    std::optional<std::uint32_t> value;
    std::vector<Text> messages;
    std::vector<std::string> serviceRequests;
    bool dials;
  };
  // RasAuto depends on RasMan, so it is stopped first and started last.
  const std::vector<std::string> restart{"stop RasAuto", "stop RasMan", "start RasMan",
                                         "start RasAuto"};
  const Text firstUse =
      u"1、此台电脑是第一次使用L2TP模式，点击确定后将自动进行必要的参数设置，请稍等10秒左右"
      u"\r\n\r\n2、如果导致您的网络断线或无法成功连接，请重新启动电脑再试";
  // A value of 0 is treated like a missing one: message, restart, then the dial. Without the key,
  // the click ends with its message, with no service request and no dial.
  const Case cases[] = {
      {"already set", true, 1u, {}, {}, true},
      {"missing value", true, std::nullopt, {firstUse}, restart, true},
      {"value 0", true, 0u, {firstUse}, restart, true},
      {"no RasMan key", false, std::nullopt, {u"系统出错，不支持模式二，将以模式一连接"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModeTwoWindow w;
    test::UiTestBench& b = w.b;
    sim::SimServices& services = w.services;
    sim::SimRas& ras = w.parts.ras;
    if (c.keyExists) b.registry.CreateKey(kRasManKey);
    // Tests whether the optional holds something, not what it holds, so the row with value 0 does
    // write its 0. The name is spelled with other capitals than in the check below; registry value
    // names ignore case.
    if (c.value) b.registry.Set(kRasManKey, u"ProhibitIpSec", *c.value);

    w.main.btn_connClick();

    EXPECT_EQ(b.prompt.Texts(), c.messages);
    EXPECT_EQ(services.RequestLines(), c.serviceRequests);
    // Must stop the test on failure, because the checks below index the first dial.
    ASSERT_EQ(ras.Dials().size(), c.dials ? 1u : 0u);
    if (!c.dials) continue;
    EXPECT_EQ(b.registry.Get(kRasManKey, u"ProhibitIPSec"), sim::SimValue{std::uint32_t{1}});
    if (c.serviceRequests.empty()) {
      // The virtual clock starts at 0 and moves only when something waits.
      EXPECT_EQ(ras.Dials()[0].startedAt, 0u);  // no wait at all
    } else {
      // The dial starts once RasMan and RasAuto run again.
      EXPECT_EQ(services.QueryState(u"RasAuto"), ServiceState::Running);
      // The restart takes 4400 ms on the simulated services. Their state is polled, so the end may
      // be noticed up to one poll later, but no later than that.
      EXPECT_GE(ras.Dials()[0].startedAt, 4400u);
      EXPECT_LE(ras.Dials()[0].startedAt, 4400u + ServiceRestartTiming{}.pollMs);
    }
  }
}

TEST(L2tpModeTwoTest, AValueThatCannotBeWrittenIsLoggedAndTheDialStillStarts) {
  ModeTwoWindow w;
  w.b.registry.CreateKey(kRasManKey);
  // The key can be read but not written: the gate finds the value missing, tries to set it and
  // fails.
  w.b.registry.FailWrites(kRasManKey);
  w.main.btn_connClick();
  EXPECT_FALSE(w.b.registry.Get(kRasManKey, u"ProhibitIPSec").has_value());
  // The failure costs a log line, not the connection attempt.
  EXPECT_EQ(w.parts.ras.Dials().size(), 1u);
  const std::vector<sim::LogLine> lines = w.b.diagnostics.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const sim::LogLine& line) {
    return line.message == u"ConnectSequence: ProhibitIPSec could not be written: mode two may fail";
  }));
}

TEST(L2tpModeTwoTest, TheHiddenCommandAsksThenPreparesAndSaysItIsDone) {
  struct Case {
    int language;
    Text question;
    Text done;
  };
  const Case cases[] = {
      {1, u"确定要强制生效L2TP的设置吗？", u"强制生效OK!\r\n\r\n尝试继续连接"},
      {2, u"Will force L2TP settings ?", u"Have finished setting!\r\n\r\nTry to connect"},
      {3, u"確定要強制生效L2TP的設置嗎？", u"強制生效完成,嘗試繼續連接"},
  };
  // One window serves all three languages, so each pass has to clear what the pass before left
  // behind.
  ModeTwoWindow w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    w.b.session.UiLanguage = c.language;
    w.b.prompt.requests.clear();
    w.b.prompt.answers = {PromptAnswer::Yes};
    // Removes the value written by the previous pass, so the check below proves this click wrote
    // it. The RasMan key is gone too, and the command still sets the value, where the connect gate
    // would give up.
    w.b.registry.Clear();
    // Requests add up over the passes, so only the increase is compared: two stops and two starts.
    const std::size_t requestsBefore = w.services.Requests().size();

    w.main.L2TPQ1Click();

    ASSERT_EQ(w.b.prompt.requests.size(), 2u);
    EXPECT_EQ(w.b.prompt.requests[0],
              (PromptRequest{PromptIcon::Question, PromptButtons::YesNo, u"Dezor v2.1", c.question}));
    EXPECT_EQ(w.b.prompt.requests[1],
              (PromptRequest{PromptIcon::Information, PromptButtons::Ok, u"Dezor v2.1", c.done}));
    EXPECT_EQ(w.b.registry.Get(kRasManKey, u"ProhibitIPSec"), sim::SimValue{std::uint32_t{1}});
    EXPECT_EQ(w.services.Requests().size(), requestsBefore + 4);
  }
}

TEST(L2tpModeTwoTest, NoToTheCommandsQuestionChangesNothing) {
  ModeTwoWindow w;
  w.b.prompt.answers = {PromptAnswer::No};
  w.main.L2TPQ1Click();
  EXPECT_EQ(w.b.prompt.requests.size(), 1u);
  // Not even the key was created, so the question comes before any change.
  EXPECT_FALSE(w.b.registry.HasKey(kRasManKey));
  EXPECT_TRUE(w.services.Requests().empty());
  // The clock has not moved: refusing skips the wait for the services as well.
  EXPECT_EQ(w.b.loop.Now(), 0u);
}

}  // namespace
}  // namespace dezor
