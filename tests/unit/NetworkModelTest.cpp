// Random sequences of what happens to a client on one machine: connects in
// either routing mode and either protocol, dials that fail, hang or drop,
// disconnects, settings changes, clean exits, and kills and power losses
// followed by a restart. The client is the real one (main window model,
// connection engine, network side with its journal); the machine is
// simulated: RAS, the routing table with Windows' rules, the registry with
// the adapters' DNS values and RasMan's parameters, the service control
// manager.
//
// After every exit, and after every restart that follows a kill or a power
// loss, the machine must be as it was before the client first touched it:
// the same routes, the same DNS values, the same RasMan parameters (save
// ProhibitIPSec, which mode two sets for good), the same phonebook entries
// and no connection up or dialing. While a connection is up, the table must
// hold what the routing mode and stop-local ask for.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "core/netconfig/MachineNetwork.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/PhaseAgreement.h"
#include "support/ClientRun.h"
#include "support/HomeMachine.h"
#include "support/MachineImage.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

constexpr int kSequences = 1500;
constexpr int kStepsPerSequence = 24;

// "203.0.113.7" as the catalogue encodes a server address.
constexpr char16_t kEncodedServer[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
constexpr TextView kServer = u"203.0.113.7";
constexpr TextView kClientAddress = u"10.8.0.2";
constexpr TextView kBypass = u"198.51.100.9";

using test::AdapterKey;
using test::ClientRun;
using test::MoveRouteLists;
using test::Ip;
using test::MachineImage;
constexpr TextView kEthernet = test::kHomeEthernet;
constexpr TextView kRouter = test::kHomeRouter;
constexpr std::uint32_t kEthernetIndex = test::kHomeEthernetIndex;

// The route list "wow": its first range is also one of the machine's own
// routes, which must survive every removal of the game routes.
struct GameRange {
  TextView destination;
  TextView mask;
};
constexpr GameRange kGameRanges[] = {{test::kHomeOwnGameRoute, test::kHomeOwnGameRouteMask},
                                     {u"198.18.2.0", u"255.255.255.0"},
                                     {u"198.18.3.128", u"255.255.255.128"}};

struct Counts {
  int sequences = 0;
  int steps = 0;
  int runs = 0;
  int exits = 0;
  int kills = 0;
  int powerLosses = 0;
  int connectedChecks = 0;
  int gameOnlyChecks = 0;
  int modeTwoConnects = 0;
  int modeTwoDials = 0;
  int lateErrorDials = 0;
  int commandsInWaits = 0;
  int phaseChecks = 0;
  int automaticChanges = 0;
  int oneKeyChanges = 0;
};

class Sequence {
 public:
  Sequence(unsigned seed, Counts& counts, RouteState& routeLists)
      : random_(seed), counts_(counts), routeLists_(routeLists) {
    b_.facts.SetHostAddress(Text(kServer), Text(kServer));
    b_.session.Options.StopLocalNetwork = random_() % 2 == 0 ? Switch::Off : Switch::On;
    baseline_ = test::ImageOf(machine_);
    // The user clicks inside the client's waits: its pumps and its boxes.
    b_.loop.SetWaitObserver([this] { MaybeClickInsideAWait(); });
    b_.prompt.whileShown = [this] { MaybeClickInsideAWait(); };
    Start();
  }

  ~Sequence() {
    EndRun();
    for (const sim::LogLine& line : b_.diagnostics.Lines()) {
      if (line.area != "ipchange") continue;
      if (line.message == u"autochangeline: automatic change") ++counts_.automaticChanges;
      if (line.message == u"onechangeline: one-key change") ++counts_.oneKeyChanges;
    }
  }

  void Run() {
    for (int step = 0; step < kStepsPerSequence && !HasFailure(); ++step) {
      ++counts_.steps;
      switch (random_() % 10) {
        case 0:
        case 1:
          Connect();
          break;
        case 9:
          OneKeyChange();
          break;
        case 2:
          run_->main.btn_disconnClick();
          break;
        case 3:
          ChangeSettings();
          break;
        case 4:
          Exit();
          break;
        case 5:
          if (random_() % 3 == 0) {
            PowerLoss();
          } else {
            Kill();
          }
          break;
        default:
          Wait();
          break;
      }
      if (run_) ExpectPhaseAgreement();
      // The client may end itself (an account check that fails closes it).
      if (run_->main.State().exitCode) {
        ++counts_.exits;
        EndRun();
        ExpectAsBefore("after the client ended itself");
        Start();
      }
      if (HasFailure()) {
        ADD_FAILURE() << "at step " << step << " of the sequence; the client's log ends:\n"
                      << LogTail();
        return;
      }
    }
    Exit();
  }

 private:
  static bool HasFailure() { return ::testing::Test::HasFailure(); }

  // The run ends where it stands; its route lists go back for the next one.
  void EndRun() {
    if (run_) MoveRouteLists(run_->network.Routing(), routeLists_);
    run_.reset();
  }

  std::string LogTail() const {
    const std::vector<sim::LogLine> lines = b_.diagnostics.Lines();
    std::string tail;
    for (std::size_t i = lines.size() > 80 ? lines.size() - 80 : 0; i < lines.size(); ++i) {
      tail.append("  ").append(lines[i].area).append(": ").append(TextToUtf8(lines[i].message));
      tail += '\n';
    }
    return tail;
  }

  // Now and then, inside a wait, the user presses Enter, clicks connect or
  // clicks disconnect (never from inside such a click).
  void MaybeClickInsideAWait() {
    if (!clicksArmed_ || !run_ || random_() % 8 != 0) return;
    ++counts_.commandsInWaits;
    switch (random_() % 4) {
      case 0:
        run_->main.FormKeyPress(13);
        break;
      case 1:
        run_->main.btn_connClick();
        break;
      case 2:
        run_->main.HotKeyDown();
        break;
      default:
        run_->main.btn_disconnClick();
        break;
    }
  }

  // The phase is the truth: the flag and the buttons follow it, no move left
  // the table, and at most one tunnel is up, the one the client holds.
  void ExpectPhaseAgreement() {
    ++counts_.phaseChecks;
    const ConnectionEngine& engine = run_->main.Connection();
    EXPECT_EQ(engine.Machine().RefusedTransitions(), 0);
    EXPECT_EQ(PhaseDisagreement(run_->main), "");
    const std::vector<RasActiveConnection> tunnels = machine_.ras.ActiveConnections();
    EXPECT_LE(tunnels.size(), 1u) << "more than one tunnel is up";
    for (const RasActiveConnection& tunnel : tunnels) {
      EXPECT_EQ(tunnel.handle, run_->main.Connection().Record().handle) << "a tunnel the client lost";
    }
  }

  void Login() {
    Session& session = b_.session;
    run_->LogIn(session);
    session.BypassIp = Text(kBypass);
    // Two lines, so that an IP change has a next one.
    run_->ListHomeLines(session, kEncodedServer, 2, u"5");
  }

  // The program starts: the journal's leftovers undone first, then the
  // main window's set-up reads the local DNS servers.
  void Start() {
    ++counts_.runs;
    clicksArmed_ = false;
    // Settings live in the registry; the session starts afresh.
    const Switch stopLocal = b_.session.Options.StopLocalNetwork;
    const Text dnsServers = b_.session.DnsServers;
    const Switch redial = b_.session.Options.RedialEnabled;
    const Switch autoChange = b_.session.Options.AutoChangeEnabled;
    b_.session = Session();
    b_.session.Options.StopLocalNetwork = stopLocal;
    // The IP changes: the hot key on, the automatic change as the settings
    // left it, the browser's cache cleared now and then (and now and then
    // the clearing breaks off).
    b_.session.Options.HotKeyEnabled = Switch::On;
    b_.session.Options.HotKeyClearsCache = SwitchOf(random_() % 2 == 0);
    b_.session.Options.AutoChangeEnabled =
        autoChange == Switch::Unset ? SwitchOf(random_() % 2 == 0) : autoChange;
    b_.session.Options.AutoChangeSeconds = 30;
    b_.session.Options.AutoChangeClearsCache = SwitchOf(random_() % 2 == 0);
    parts_.browserData.cacheBreakOff = random_() % 5 == 0;
    b_.session.DnsServers = dnsServers;
    b_.session.Options.RedialEnabled = redial == Switch::Unset ? Switch::Off : redial;
    b_.session.Options.RedialSeconds = 20;
    // What the ended program left posted dies with it.
    b_.loop.Restart();
    run_ = std::make_unique<ClientRun>(b_, parts_, machine_);
    MoveRouteLists(routeLists_, run_->network.Routing());
    bypassExpected_ = false;
    // A fresh window routes everything through the tunnel until a connect
    // chooses otherwise; an IP change connects with the choice as it stands.
    gameOnly_ = false;
    run_->watched.beforePrepare = [this](const RoutingChoice& choice) { BeforePrepare(choice); };
    // The DNS choice applies from the next connection on.
    run_->watched.beforeApply = [this] {
      if (run_->network.Dns().DnsSwitchState == DnsSwitchPosition::AsFound) dnsApplied_ = b_.session.DnsServers;
    };
    dnsApplied_.clear();
    run_->network.UndoLeftovers();
    ExpectAsBefore("after the start");
    run_->network.getlocaldns();
    Login();
    clicksArmed_ = true;
  }

  void Connect() {
    MainWindowState& state = run_->main.MutableState();
    gameOnly_ = random_() % 2 == 0;
    state.routetype.selected = gameOnly_ ? 1 : 0;
    state.sPageControl1.activePage = gameOnly_ ? 1 : 0;
    const bool modeTwo = random_() % 4 == 0;
    state.rb_lp2p.checked = modeTwo;
    state.rb_pptp.checked = !modeTwo;
    if (modeTwo) {
      run_->main.rb_lp2pClick();
      ++counts_.modeTwoConnects;
    } else {
      run_->main.rb_pptpClick();
    }
    switch (random_() % 5) {
      case 0:
        machine_.ras.SetScript({.failWithError = random_() % 2 == 0 ? 691u : 720u});
        break;
      case 1:
        machine_.ras.SetScript({.neverDecides = true, .errorAfterHangUp = 720});
        break;
      case 2:
        machine_.ras.SetScript({.dropAfterMs = 2000 + static_cast<std::uint32_t>(random_() % 20000)});
        break;
      default:
        machine_.ras.SetScript({});
        break;
    }
    // A dial hung up before it decided may report its error late.
    if (random_() % 3 == 0) {
      sim::SimRasDialScript script = machine_.ras.Script();
      script.errorAfterHangUp = random_() % 2 == 0 ? 691u : 720u;
      script.errorAfterHangUpMs = random_() % 3000;
      machine_.ras.SetScript(script);
      ++counts_.lateErrorDials;
    }
    const std::size_t dialsBefore = machine_.ras.Dials().size();
    run_->main.btn_connClick();
    // The mode chosen is the mode dialled.
    const auto& dials = machine_.ras.Dials();
    if (dials.size() > dialsBefore) {
      EXPECT_EQ(dials[dialsBefore].vpnStrategy,
                modeTwo ? RasVpnStrategy::L2tpOnly : RasVpnStrategy::PptpFirst);
      if (modeTwo) ++counts_.modeTwoDials;
    }
  }

  // What the table will have to show once this dial is up.
  void BeforePrepare(const RoutingChoice& choice) {
    EXPECT_EQ(choice.gameOnlyMode, gameOnly_);
    stopLocalAtConnect_ = b_.session.Options.StopLocalNetwork;
    // The bypass route is made once per run, from the table's first row as
    // its template: only the machine's default route makes a row Windows
    // takes. After stop-local removed it, the attempt fails and is not made
    // again in this run.
    if (!choice.gameOnlyMode && run_->network.Routing().BypassRouteAdded == 0) {
      bypassExpected_ = HasRoute(u"0.0.0.0", u"0.0.0.0", kRouter, kEthernetIndex);
    }
  }

  void ChangeSettings() {
    Session& session = b_.session;
    switch (random_() % 4) {
      case 3:
        session.Options.AutoChangeEnabled =
            session.Options.AutoChangeEnabled == Switch::On ? Switch::Off : Switch::On;
        break;
      case 0:
        session.Options.StopLocalNetwork = session.Options.StopLocalNetwork == Switch::On ? Switch::Off : Switch::On;
        break;
      case 1: {
        static const TextView choices[] = {u"", u"8.8.8.8,8.8.4.4", u"223.5.5.5", u"aa"};
        session.DnsServers = Text(choices[random_() % 4]);
        break;
      }
      default:
        session.Options.RedialEnabled = session.Options.RedialEnabled == Switch::On ? Switch::Off : Switch::On;
        break;
    }
  }

  // The hot key: the one-key change, or its refusal inside the lockout.
  void OneKeyChange() { run_->main.HotKeyDown(); }

  void Wait() {
    // Now and then long enough for the automatic change's 40 s.
    b_.loop.AdvanceBy(200 + random_() % (random_() % 4 == 0 ? 60000 : 25000));
    // A drop the drop watcher has not seen yet leaves the table in between.
    if (run_->main.Connection().Phase() == ConnectionPhase::Connected &&
        machine_.ras.GetConnectStatus(run_->main.Connection().Record().handle).state == kRasStateConnected) {
      ExpectConnectedTable();
    }
  }

  void Exit() {
    ++counts_.exits;
    run_->main.FormClose();
    EndRun();
    ExpectAsBefore("after an exit");
    Start();
  }

  // The process dies where it stands: a connection up or a dial in progress
  // goes on, its phonebook entry stays, and so do its routes and DNS values.
  // Then the client starts again.
  void Kill() {
    ++counts_.kills;
    clicksArmed_ = false;
    EndRun();
    b_.loop.Restart();
    Start();
  }

  // The power goes: the machine restarts (a new boot, no connection, Windows'
  // own routes, the registry and the phonebook as they were), then the client
  // starts again.
  void PowerLoss() {
    ++counts_.powerLosses;
    clicksArmed_ = false;
    EndRun();
    b_.loop.Restart();
    machine_.Restart();
    b_.facts.SetBootTime(b_.facts.BootTime() + 3600);
    const std::size_t routeWrites = machine_.table.createCalls + machine_.table.deleteCalls;
    Start();
    // Windows has dropped the client's routes and put its own back: the
    // start drops the journal's routes rather than undo them.
    EXPECT_EQ(machine_.table.createCalls + machine_.table.deleteCalls, routeWrites) << "after a power loss";
  }

  void ExpectAsBefore(const char* when) {
    MachineImage now = test::ImageOf(machine_);
    // Mode two's setting stays once made.
    now.routerType = baseline_.routerType;
    EXPECT_EQ(now, baseline_) << when << "; before:\n"
                              << test::Describe(baseline_) << "now:\n"
                              << test::Describe(now);
    EXPECT_TRUE(run_ == nullptr || run_->network.Journal().Empty()) << when;
    const auto prohibit = machine_.registry.Get(test::RasManKey(), kProhibitIpSecValue);
    EXPECT_TRUE(!prohibit || *prohibit == sim::SimValue(std::uint32_t{1})) << when;
  }

  bool HasRoute(TextView destination, TextView mask, TextView nextHop,
                std::optional<std::uint32_t> interfaceIndex = std::nullopt) {
    for (const Ipv4ForwardRow& row : machine_.table.Routes()) {
      if (row.destination == Ip(destination) && row.mask == Ip(mask) &&
          row.nextHop == Ip(nextHop) && (!interfaceIndex || row.interfaceIndex == *interfaceIndex)) {
        return true;
      }
    }
    return false;
  }

  void ExpectConnectedTable() {
    ++counts_.connectedChecks;
    machine_.routes.Sync();
    const std::optional<std::uint32_t> tunnel = machine_.table.TunnelIndex();
    ASSERT_TRUE(tunnel.has_value()) << "connected without a tunnel";
    const bool stopLocal = stopLocalAtConnect_ == Switch::On;
    EXPECT_EQ(HasRoute(u"0.0.0.0", u"0.0.0.0", kRouter, kEthernetIndex), !stopLocal);
    EXPECT_EQ(HasRoute(kServer, u"255.255.255.255", kRouter, kEthernetIndex), stopLocal);
    if (!gameOnly_) {
      EXPECT_EQ(HasRoute(kBypass, u"255.255.255.255", kRouter, kEthernetIndex), bypassExpected_);
    } else {
      ++counts_.gameOnlyChecks;
      for (const GameRange& range : kGameRanges) {
        EXPECT_TRUE(HasRoute(range.destination, range.mask, kClientAddress, *tunnel))
            << TextToUtf8(Text(range.destination));
      }
    }
    // The machine's own route to the first game range is never touched.
    EXPECT_TRUE(HasRoute(kGameRanges[0].destination, kGameRanges[0].mask, kRouter, kEthernetIndex));
    if (!dnsApplied_.empty()) {
      EXPECT_EQ(machine_.registry.Get(AdapterKey(kEthernet), u"NameServer"),
                sim::SimValue(dnsApplied_ == u"aa" ? Text() : dnsApplied_));
    }
  }

  std::mt19937 random_;
  Counts& counts_;
  RouteState& routeLists_;
  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  // The ethernet adapter has DNS servers of its own, or takes DHCP's.
  test::HomeMachine machine_{b_.loop, random_() % 2 == 0 ? Text(u"202.96.128.86,202.96.134.33") : Text()};
  MachineImage baseline_;
  std::unique_ptr<ClientRun> run_;
  bool gameOnly_ = false;
  bool bypassExpected_ = false;
  Text dnsApplied_;
  Switch stopLocalAtConnect_ = Switch::Unset;
  bool clicksArmed_ = false;
};

TEST(NetworkModelTest, EveryExitAndEveryRestartLeavesTheMachineAsItWas) {
  Counts counts;
  RouteState routeLists;
  for (int i = 0; i < kSequences && !::testing::Test::HasFailure(); ++i) {
    SCOPED_TRACE("sequence seed " + std::to_string(i));
    ++counts.sequences;
    Sequence(static_cast<unsigned>(i), counts, routeLists).Run();
  }
  std::printf(
      "[ model    ] %d sequences, %d steps, %d client runs (%d exits, %d kills, %d power losses), "
      "%d checks while connected (%d game-only), %d mode-two connects (%d dialled), %d dials "
      "with a late error, %d clicks inside waits, %d phase checks, %d automatic and %d one-key "
      "IP changes\n",
      counts.sequences, counts.steps, counts.runs, counts.exits, counts.kills, counts.powerLosses,
      counts.connectedChecks, counts.gameOnlyChecks, counts.modeTwoConnects, counts.modeTwoDials,
      counts.lateErrorDials, counts.commandsInWaits, counts.phaseChecks, counts.automaticChanges,
      counts.oneKeyChanges);
  // Every kind of step happened often enough to mean something.
  EXPECT_GT(counts.kills, kSequences / 2);
  EXPECT_GT(counts.powerLosses, kSequences / 4);
  EXPECT_GT(counts.gameOnlyChecks, kSequences / 4);
  EXPECT_GT(counts.modeTwoConnects, kSequences / 2);
  EXPECT_GT(counts.modeTwoDials, kSequences / 2);
  EXPECT_GT(counts.lateErrorDials, kSequences / 2);
  EXPECT_GT(counts.commandsInWaits, kSequences / 2);
  EXPECT_GT(counts.automaticChanges, kSequences / 4);
  EXPECT_GT(counts.oneKeyChanges, kSequences / 2);
}

}  // namespace
}  // namespace dezor
