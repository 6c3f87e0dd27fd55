// A day in the life of the client on the virtual clock: the real main window
// model, connection engine and network side with its journal, with
// everything that runs while connected (traffic, status reports, the account
// check, the drop watcher and its redial, the automatic and one-key IP
// changes, the line's health), on the simulated home computer for 24 hours.
// The user connects in both routing modes and both protocols, dials fail,
// hang or drop, hang-ups are slow now and then, and the control server is
// slow, empty, broken or gone for about one request in four.
//
// Throughout, every wait the client makes stays within its time-out: each
// request's time to its answer, each dial until the client decides it, each
// hang-up until the client stops waiting for it, each wait that pumps
// messages, each stretch the main thread is held without pumping, and the
// interval of every timer that ticks. After the exit the machine is as it was
// before the client started, and what a leak would grow has not grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/base/TextNumber.h"
#include "core/netconfig/L2tpPrerequisites.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/PhaseAgreement.h"
#include "support/ClientRun.h"
#include "support/HomeMachine.h"
#include "support/MachineImage.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "unit/ConnectionBench.h"
#include "unit/ControlServerScript.h"
#include "unit/HangUpWatch.h"
#include "unit/WaitRecorder.h"

namespace dezor {
namespace {

using test::ServerFault;

constexpr unsigned kSeed = 20260526;
constexpr char kBypassRoute[] = "198.51.100.9/255.255.255.255 ";
constexpr std::uint64_t kSecond = 1000;
constexpr std::uint64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kHour = 60 * kMinute;
constexpr std::uint64_t kDay = 24 * kHour;

// The time-outs the client is held to, in milliseconds.
constexpr std::uint64_t kDialDeadlineMs = 17000;  // `dialupcheck`, after the dial started
constexpr std::uint64_t kHangUpWaitMs = 3000;     // `DisconnectEx`
// The longest the main thread may be held without pumping: two 2000 ms
// account-check requests (primary and fallback) in one tick, or one 4000 ms
// connection check.
constexpr std::uint64_t kHoldMs = 4000;

// Each request's read time-out by the path it goes to.
const std::map<std::string, std::uint64_t> kRequestTimeOutMs = {
    {"/sysadmin/useradmin/ipcheckzelvo21.php", 4000},      // the connection check
    {"/sysadmin/useradmin/statuscheckzelvo21.php", 2000},  // the status report
    {"/sysadmin/useradmin/datecheckzelvo21.php", 2000},    // the account check
};

// The lengths the client's pumping waits may ask for.
bool PumpingWaitAllowed(std::uint32_t askedMs) {
  switch (askedMs) {
    case 1000:   // `KickAutoChange`; the automatic change starting; the cache clearing
    case 2000:   // the one-key change starting; before connecting the next line
    case 12000:  // `onechangetimeTimer`'s wait before the lockout ends
      return true;
    default:
      // The polls of a hang-up (every 50 ms) and of the RAS services'
      // restart for mode two (every 250 ms), the last one shorter.
      return askedMs <= 250;
  }
}

// The interval a timer of the client may tick at, given the options; nullopt
// for the simulation's own timers.
std::optional<std::vector<std::uint32_t>> AllowedIntervals(const std::string& timer,
                                                           const ConnectionOptions& options) {
  static const std::map<std::string, std::uint32_t> kFixed = {
      {"mainshow", 100},       {"Timer1", 2000},      {"Timer2", 1000},
      {"dialupcheck", 17000},  {"dialupstatus", 1000}, {"rast12", 4000},
      {"statuscheck", 218000}, {"datecheck", 900000}, {"vercheck", 15000},
      {"onechangetime", 15000}, {"healthcheck", 2000},
  };
  if (const auto fixed = kFixed.find(timer); fixed != kFixed.end()) {
    return std::vector<std::uint32_t>{fixed->second};
  }
  if (timer == "autodialstatus") {
    return std::vector<std::uint32_t>{20000, static_cast<std::uint32_t>(options.RedialSeconds.value_or(20)) * 1000};
  }
  if (timer == "autochangeline") {
    return std::vector<std::uint32_t>{
        30000, static_cast<std::uint32_t>(options.AutoChangeSeconds.value_or(20) + 10) * 1000};
  }
  if (timer.starts_with("sim.") || timer == "tp1" || timer == "pingthread") return std::nullopt;
  return std::vector<std::uint32_t>{};  // a timer nobody expects
}

// What a leak would grow, read while the client is idle.
struct Resources {
  std::size_t timers = 0;           // live timers of the event loop
  std::vector<std::string> enabledTimers;
  std::size_t postedTasks = 0;      // tasks waiting for the main thread
  std::size_t rasConnections = 0;   // connections the machine lists
  std::size_t phonebookEntries = 0;
  std::size_t journalRecords = 0;   // changes the journal holds
  std::size_t healthSamples = 0;
  std::size_t logLines = 0;
};

struct Figures {
  std::uint64_t episodes = 0;
  std::uint64_t steps = 0;
  std::uint64_t connects = 0;  // connections that came up
  std::uint64_t modeTwoConnects = 0;
  std::uint64_t gameOnlyConnects = 0;
  std::uint64_t userDisconnects = 0;
  std::uint64_t drops = 0;
  std::uint64_t hotKeyPresses = 0;
  std::uint64_t timerTicksChecked = 0;
  std::uint64_t dials = 0;
  std::uint64_t longestDialWaitMs = 0;
  int redials = 0;
};

class VirtualDay {
 public:
  VirtualDay() {
    b_.session.Options.StopLocalNetwork = Switch::Off;
    baseline_ = test::ImageOf(machine_);
    waits_.onHandlerBegins = [this](std::string_view handler) { CheckTimerInterval(handler); };
    server_.Answer("/sysadmin/useradmin/ipcheckzelvo21.php",
                   Text(test::kVpnAliceTwice) + b_.profile.IssuedCredentialSeparator +
                       test::kAliceDz24Credential);
    server_.Answer("/sysadmin/useradmin/statuscheckzelvo21.php", u"ok");
    server_.Answer("/sysadmin/useradmin/datecheckzelvo21.php", u"剩余天数:30");
    Start();
  }

  void Run() {
    start_ = Measure();
    while (b_.loop.Now() < kDay - 2 * kHour && !Failed()) Episode();
    if (Failed()) return;
    // The last episode ends with the user's disconnect; the window is idle.
    Step("the last disconnect", [&] {
      run_->main.btn_disconnClick();
      ++figures_.userDisconnects;
      b_.loop.AdvanceBy(kMinute);
    });
    end_ = Measure();
    Step("the network after the last disconnect", [&] { ExpectNetworkAsBefore("after the last disconnect"); });
    // The final exit, with a connection up until the day is over.
    UseScript({});
    Step("the final connect", [&] {
      run_->main.btn_connClick();
      b_.loop.AdvanceTo(kDay);
    });
    Step("the exit", [&] {
      run_->main.FormClose();
      ASSERT_TRUE(run_->main.State().exitCode.has_value());
    });
    if (Failed()) return;
    figures_.redials = run_->main.Connection().Record().redialCount;
    run_.reset();
    // A hang-up the exit began ends on its own.
    b_.loop.AdvanceBy(10 * kSecond);
    const test::MachineImage now = test::ImageOf(machine_);
    EXPECT_EQ(now, baseline_) << "after the exit; before:\n"
                              << test::Describe(baseline_) << "now:\n"
                              << test::Describe(now);
    ExpectTunnelAdaptersAsBefore();
    // Mode two's RasMan setting stays once made.
    const auto prohibit = machine_.registry.Get(test::RasManKey(), kProhibitIpSecValue);
    EXPECT_TRUE(!prohibit || *prohibit == sim::SimValue(std::uint32_t{1}));
  }

  void Report() {
    waits_.EndOpenWaits();
    hangUps_.Finish();
    logLines_ = b_.diagnostics.Lines();
    if (!waits_.PumpingWaits().empty()) PrintFigures();
    CheckWaits();
  }

 private:
  static bool Failed() { return ::testing::Test::HasFailure(); }

  // The program starts on the machine and logs in.
  void Start() {
    Session& session = b_.session;
    session.Options.HotKeyEnabled = Switch::On;
    session.Options.AutoChangeSeconds = 30;
    session.Options.RedialSeconds = 30;
    run_ = std::make_unique<test::ClientRun>(b_, parts_, machine_, hangUps_);
    run_->main.Connection().AddPhaseListener([this](ConnectionPhase phase) { PhaseChanged(phase); });
    run_->network.UndoLeftovers();
    run_->network.getlocaldns();
    run_->network.Routing().SizeRouteLists();
    session.LoggedIn = true;
    session.UserName = u"abc";
    session.UserPassword = u"pw-abc";
    session.ControlServerAddress = u"10.0.0.1:80";
    session.FallbackServerAddress = u"10.0.0.2:7000";
    session.UserPeerIp = u"198.51.100.9";
    session.BypassIp = u"198.51.100.9";
    // Lines whose credentials the server issues (scheme "2"): each connect
    // asks the connection check, and each connection is reported and has
    // its account checked.
    run_->ListHomeLines(session, test::kEncodedServer, 3, u"2");
  }

  // One connection's life: the user's choices, the line's behaviour, a
  // connect, a stretch of time with a hot-key press now and then, and mostly
  // a disconnect at its end.
  void Episode() {
    ++figures_.episodes;
    Session& session = b_.session;
    MainWindowState& state = run_->main.MutableState();
    const bool gameOnly = Draw(2) == 0;
    state.routetype.selected = gameOnly ? 1 : 0;
    state.sPageControl1.activePage = gameOnly ? 1 : 0;
    const bool modeTwo = Draw(3) == 0;
    // The window sets the radio buttons before it tells the model of the click.
    state.rb_lp2p.checked = modeTwo;
    state.rb_pptp.checked = !modeTwo;
    modeTwo ? run_->main.rb_lp2pClick() : run_->main.rb_pptpClick();
    session.Options.RedialEnabled = SwitchOf(Draw(4) != 0);
    session.Options.AutoChangeEnabled = SwitchOf(Draw(4) == 0);
    session.Options.AutoChangeClearsCache = SwitchOf(Draw(2) == 0);
    session.Options.HotKeyClearsCache = SwitchOf(Draw(2) == 0);
    static const TextView kDnsChoices[] = {u"", u"8.8.8.8,8.8.4.4", u"223.5.5.5"};
    session.DnsServers = Text(kDnsChoices[Draw(3)]);
    UseScript(DrawScript());
    lastChoice_ = std::string(gameOnly ? "game only" : "all traffic") + (modeTwo ? ", mode two" : ", mode one");
    Step("connect (" + lastChoice_ + ")", [&] { run_->main.btn_connClick(); });

    const std::uint64_t end = b_.loop.Now() + 2 * kMinute + Draw(30 * kMinute);
    while (b_.loop.Now() < end && !Failed()) {
      Step("wait", [&] {
        b_.loop.AdvanceBy(20 * kSecond + Draw(5 * kMinute));
        NoteTunnelAdapters();
      });
      if (Draw(8) == 0) {
        Step("the hot key", [&] {
          ++figures_.hotKeyPresses;
          run_->main.HotKeyDown();
        });
      }
      if (Draw(15) == 0) UseScript(DrawScript());  // the line behaves otherwise from the next dial on
    }
    if (Draw(4) != 0) {
      Step("disconnect", [&] {
        run_->main.btn_disconnClick();
        ++figures_.userDisconnects;
      });
      Step("idle", [&] { b_.loop.AdvanceBy(5 * kSecond + Draw(5 * kMinute)); });
      if (run_->main.Connection().Phase() == ConnectionPhase::Idle) {
        Step("the network after a disconnect", [&] { ExpectNetworkAsBefore("after a disconnect"); });
      }
    }
  }

  std::uint64_t Draw(std::uint64_t below) { return random_() % below; }

  sim::SimRasDialScript DrawScript() {
    sim::SimRasDialScript script;
    switch (Draw(10)) {
      case 0:
        script.failWithError = Draw(2) == 0 ? 691 : 720;
        break;
      case 1:
        script.neverDecides = true;
        break;
      case 2:
      case 3:
      case 4:
      case 5:
        script.dropAfterMs = static_cast<std::uint32_t>(20 * kSecond + Draw(8 * kMinute));
        break;
      default:
        break;
    }
    // Each line gives the tunnel an address of its own.
    script.clientIp = u"10.8." + DecimalText(static_cast<std::int64_t>(1 + Draw(250))) + u"." +
                      DecimalText(static_cast<std::int64_t>(2 + Draw(250)));
    // Now and then the system takes longer to hang up than the client waits.
    if (Draw(6) == 0) script.hangUpMs = 4500;
    script.bytesSentPerSecond = 2000;
    script.bytesReceivedPerSecond = 9000;
    return script;
  }

  void UseScript(sim::SimRasDialScript script) { machine_.ras.SetScript(std::move(script)); }

  // Runs one step; after it the phase, the flag and the buttons agree. On the
  // first failure the step and the log's tail are told and the day ends.
  template <typename Action>
  void Step(const std::string& what, Action action) {
    if (Failed()) return;
    ++figures_.steps;
    const std::uint64_t at = b_.loop.Now();
    action();
    if (run_ && !run_->main.State().exitCode) {
      const ConnectionEngine& engine = run_->main.Connection();
      EXPECT_EQ(engine.Machine().RefusedTransitions(), 0);
      EXPECT_EQ(PhaseDisagreement(run_->main), "");
    }
    if (Failed()) {
      ADD_FAILURE() << "at the step \"" << what << "\" of episode " << figures_.episodes << " ("
                    << lastChoice_ << "), begun at " << Clock(at) << "; the client's log ends (health left out):\n"
                    << LogTail();
    }
  }

  void PhaseChanged(ConnectionPhase phase) {
    const std::uint64_t now = b_.loop.Now();
    if (phase_ == ConnectionPhase::Dialing && phase != ConnectionPhase::Dialing) {
      const std::uint64_t waited = now - dialStart_;
      figures_.longestDialWaitMs = std::max(figures_.longestDialWaitMs, waited);
      EXPECT_LE(waited, kDialDeadlineMs) << "a dial begun at " << Clock(dialStart_)
                                         << " was still undecided when it became "
                                         << ConnectionPhaseName(phase);
    }
    if (phase == ConnectionPhase::Dialing) {
      ++figures_.dials;
      dialStart_ = now;
    }
    // The drop watcher found the connection gone.
    if (phase_ == ConnectionPhase::Connected && phase == ConnectionPhase::Disconnecting &&
        waits_.FrameHandler() == "timer 'autodialstatus'") {
      ++figures_.drops;
    }
    if (phase == ConnectionPhase::Connected) {
      ++figures_.connects;
      if (run_->main.State().rb_lp2p.checked) ++figures_.modeTwoConnects;
      if (run_->main.State().routetype.selected == 1) ++figures_.gameOnlyConnects;
    }
    phase_ = phase;
  }

  void CheckTimerInterval(std::string_view handler) {
    // "timer 'rast12'"
    if (!handler.starts_with("timer '")) return;
    const std::string name(handler.substr(7, handler.size() - 8));
    const std::optional<std::vector<std::uint32_t>> allowed = AllowedIntervals(name, b_.session.Options);
    if (!allowed) return;
    ++figures_.timerTicksChecked;
    const Timer* timer = b_.loop.FindTimer(name);
    if (timer == nullptr) return;
    EXPECT_NE(std::find(allowed->begin(), allowed->end(), timer->Interval()), allowed->end())
        << "the timer " << name << " ticks every " << timer->Interval() << " ms at " << Clock(b_.loop.Now());
  }

  // Routes, DNS values and the phonebook as before the client started, and
  // nothing of the client's in the journal, but what stays until the exit:
  // the bypass route of the all-traffic mode and the DNS value written to a
  // tunnel's adapter, which went away with the tunnel.
  void ExpectNetworkAsBefore(const char* when) {
    test::MachineImage now = test::ImageOf(machine_);
    std::erase_if(now.routes, [](const std::string& route) { return route.starts_with(kBypassRoute); });
    // A slow hang-up may still be under way; the system ends it on its own.
    now.connections.clear();
    test::MachineImage before = baseline_;
    before.connections.clear();
    EXPECT_EQ(now, before) << when << " at " << Clock(b_.loop.Now()) << "; before:\n"
                           << test::Describe(before) << "now:\n"
                           << test::Describe(now);
    const JournalEntries& journal = run_->network.Journal();
    EXPECT_LE(journal.addedRoutes.size(), 1u) << when << ": " << journal.addedRoutes.size() << " routes";
    EXPECT_TRUE(journal.deletedRoutes.empty()) << when;
    EXPECT_TRUE(journal.rasEntries.empty()) << when << ": " << journal.rasEntries.size() << " entries";
    for (const NameServerOriginal& original : journal.nameServers) {
      EXPECT_TRUE(tunnelAdapters_.contains(original.adapterKey))
          << when << ": the journal keeps the DNS value of " << TextToUtf8(original.adapterKey);
    }
  }

  // The adapters of the tunnels that are up now.
  void NoteTunnelAdapters() {
    for (const sim::SimInterface& adapter : machine_.table.Interfaces()) {
      if (adapter.tunnel) tunnelAdapters_.insert(adapter.name);
    }
  }

  // Every tunnel adapter's DNS value is as before the client wrote it: none.
  void ExpectTunnelAdaptersAsBefore() {
    for (const Text& adapter : tunnelAdapters_) {
      const std::optional<sim::SimValue> value = machine_.registry.Get(test::AdapterKey(adapter), u"NameServer");
      EXPECT_TRUE(!value || *value == sim::SimValue(Text()))
          << "the NameServer of the tunnel adapter " << TextToUtf8(adapter) << " after the exit";
    }
  }

  Resources Measure() const {
    Resources r;
    r.timers = b_.loop.Timers().size();
    r.enabledTimers = b_.loop.EnabledTimerNames();
    r.postedTasks = b_.loop.PendingTaskCount();
    r.rasConnections = machine_.ras.ActiveConnections().size();
    r.phonebookEntries = machine_.ras.EntryNames().size();
    const JournalEntries& journal = run_->network.Journal();
    r.journalRecords = journal.addedRoutes.size() + journal.deletedRoutes.size() +
                       journal.nameServers.size() + journal.rasEntries.size();
    r.healthSamples = run_->main.Health().Samples().Window().size();
    r.logLines = b_.diagnostics.Lines().size();
    return r;
  }

  void CheckWaits() {
    for (const auto& [path, figures] : server_.ByPath()) {
      const auto limit = kRequestTimeOutMs.find(path);
      if (limit == kRequestTimeOutMs.end()) {
        ADD_FAILURE() << figures.requests << " requests to " << path << ", which has no time-out here";
        continue;
      }
      EXPECT_LE(figures.longestMs, limit->second) << "a request to " << path;
    }
    EXPECT_LE(waits_.LongestHold().ms, kHoldMs)
        << "the main thread was held without pumping in " << waits_.LongestHold().handler
        << " until " << Clock(waits_.LongestHold().at);
    EXPECT_LE(hangUps_.Waits().longestMs, kHangUpWaitMs) << "a hang-up wait in " << hangUps_.Waits().longestIn;
    for (const test::PumpingWait& wait : waits_.PumpingWaits()) {
      EXPECT_TRUE(PumpingWaitAllowed(wait.askedMs))
          << wait.handler << " waited " << wait.askedMs << " ms from " << Clock(wait.start);
      if (Failed()) break;
    }
    if (Failed()) return;  // the day ended early: its figures say nothing more
    // What a leak would grow has not grown.
    EXPECT_LE(end_.timers, start_.timers);
    EXPECT_EQ(end_.enabledTimers, start_.enabledTimers);
    EXPECT_LE(end_.postedTasks, start_.postedTasks);
    EXPECT_EQ(end_.rasConnections, 0u);
    EXPECT_LE(end_.phonebookEntries, start_.phonebookEntries);
    // The bypass route and the DNS value of each tunnel adapter stay until
    // the exit.
    EXPECT_LE(end_.journalRecords, start_.journalRecords + 1 + tunnelAdapters_.size());
    EXPECT_LE(end_.healthSamples, 5 * 60 / 2 + 1u);  // five minutes of samples
    // Every kind of event happened often enough to mean something.
    EXPECT_GE(b_.loop.Now(), kDay);
    EXPECT_GT(figures_.connects, 100u);
    EXPECT_GT(figures_.modeTwoConnects, 10u);
    EXPECT_GT(figures_.gameOnlyConnects, 10u);
    EXPECT_GT(figures_.drops, 10u);
    EXPECT_GT(figures_.redials, 10);
    EXPECT_GT(LogCount("ipchange", u"autochangeline: automatic change"), 10u);
    EXPECT_GT(LogCount("ipchange", u"onechangeline: one-key change"), 5u);
    EXPECT_GT(hangUps_.Waits().givenUp, 0u);
    for (ServerFault fault : {ServerFault::Slow, ServerFault::SlowPastTimeOut, ServerFault::Empty,
                              ServerFault::Http500, ServerFault::Drop}) {
      EXPECT_GT(server_.Faults(fault), 10u) << test::ServerFaultName(fault);
    }
  }

  std::size_t LogCount(std::string_view area, TextView prefix) const {
    std::size_t count = 0;
    for (const sim::LogLine& line : logLines_) {
      if (line.area == area && line.message.starts_with(prefix)) ++count;
    }
    return count;
  }

  void PrintFigures() {
    const auto& longestPumping = *std::max_element(
        waits_.PumpingWaits().begin(), waits_.PumpingWaits().end(),
        [](const test::PumpingWait& a, const test::PumpingWait& b) { return a.sleptMs < b.sleptMs; });
    std::uint64_t longestRequest = 0;
    std::string longestRequestPath;
    std::uint64_t longestRequestLimit = 0;
    std::size_t requests = 0;
    for (const auto& [path, figures] : server_.ByPath()) {
      requests += figures.requests;
      if (figures.longestMs >= longestRequest) {
        longestRequest = figures.longestMs;
        longestRequestPath = path.substr(path.rfind('/') + 1);
        const auto limit = kRequestTimeOutMs.find(path);
        longestRequestLimit = limit != kRequestTimeOutMs.end() ? limit->second : 0;
      }
    }
    const std::size_t dialFailures = LogCount("connection", u"dialupstatus: dial failed") +
                                     LogCount("connection", u"dialupcheck: not connected after 17 s");
    const std::string figures = Formatted(
        "[ soak     ] seed %u: %.1f virtual hours, %llu episodes, %llu steps\n"
        "[ soak     ] connects %llu (%llu mode two, %llu game only) of %llu dials; dial failures %zu "
        "(%zu errors, %zu past the deadline); connection checks unanswered %zu\n"
        "[ soak     ] drops %llu, redials %d, IP changes %zu automatic + %zu one-key (%zu refused), "
        "user disconnects %llu, exit 1\n"
        "[ soak     ] control server: %zu requests, faults: %zu slow, %zu slow past the time-out, "
        "%zu empty, %zu HTTP 500, %zu dropped (%s)\n"
        "[ soak     ] longest: request %llu ms (%s) of %llu; hold without pumping %llu ms of %llu; "
        "dial %llu ms of %llu; hang-up wait %llu ms of %llu (%zu of %zu given up); pumping wait "
        "%llu ms of %u (%s); %llu timer ticks checked\n"
        "[ soak     ] at start / end: timers %zu / %zu (enabled: %s / %s), posted tasks %zu / %zu, "
        "RAS connections %zu / %zu, phonebook entries %zu / %zu, journal records %zu / %zu, "
        "health samples %zu / %zu, log lines %zu / %zu\n",
        kSeed, static_cast<double>(b_.loop.Now()) / kHour,
        static_cast<unsigned long long>(figures_.episodes),
        static_cast<unsigned long long>(figures_.steps),
        static_cast<unsigned long long>(figures_.connects),
        static_cast<unsigned long long>(figures_.modeTwoConnects),
        static_cast<unsigned long long>(figures_.gameOnlyConnects),
        static_cast<unsigned long long>(figures_.dials), dialFailures,
        LogCount("connection", u"dialupstatus: dial failed"),
        LogCount("connection", u"dialupcheck: not connected after 17 s"),
        LogCount("connection", u"btn_connClick: connection check without reply") +
            LogCount("connection", u"btn_conn2Click: connection check without reply"),
        static_cast<unsigned long long>(figures_.drops), figures_.redials,
        LogCount("ipchange", u"autochangeline: automatic change"),
        LogCount("ipchange", u"onechangeline: one-key change"),
        LogCount("ipchange", u"onechangeline: refused"),
        static_cast<unsigned long long>(figures_.userDisconnects), requests,
        server_.Faults(ServerFault::Slow), server_.Faults(ServerFault::SlowPastTimeOut),
        server_.Faults(ServerFault::Empty), server_.Faults(ServerFault::Http500),
        server_.Faults(ServerFault::Drop), RequestsByPath().c_str(), static_cast<unsigned long long>(longestRequest),
        longestRequestPath.c_str(), static_cast<unsigned long long>(longestRequestLimit),
        static_cast<unsigned long long>(waits_.LongestHold().ms),
        static_cast<unsigned long long>(kHoldMs),
        static_cast<unsigned long long>(figures_.longestDialWaitMs),
        static_cast<unsigned long long>(kDialDeadlineMs),
        static_cast<unsigned long long>(hangUps_.Waits().longestMs),
        static_cast<unsigned long long>(kHangUpWaitMs), hangUps_.Waits().givenUp,
        hangUps_.Waits().count, static_cast<unsigned long long>(longestPumping.sleptMs),
        longestPumping.askedMs, longestPumping.handler.c_str(),
        static_cast<unsigned long long>(figures_.timerTicksChecked), start_.timers, end_.timers,
        Joined(start_.enabledTimers).c_str(), Joined(end_.enabledTimers).c_str(), start_.postedTasks, end_.postedTasks,
        start_.rasConnections, end_.rasConnections, start_.phonebookEntries, end_.phonebookEntries,
        start_.journalRecords, end_.journalRecords, start_.healthSamples, end_.healthSamples,
        start_.logLines, end_.logLines);
    std::fputs(figures.c_str(), stdout);
    // The summary of ./dev test prints them from the report.
    ::testing::Test::RecordProperty("figures", figures);
  }

#if defined(__MINGW32__)
  __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)))
#else
  __attribute__((format(printf, 1, 2)))
#endif
  static std::string Formatted(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list sizing;
    va_copy(sizing, args);
    const int size = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
  }

  // "262 ipcheck, 150 statuscheck, ..."
  std::string RequestsByPath() const {
    std::string text;
    for (const auto& [path, figures] : server_.ByPath()) {
      std::string name = path.substr(path.rfind('/') + 1);
      name = name.substr(0, name.find("zelvo21"));
      text.append(text.empty() ? "" : ", ").append(std::to_string(figures.requests)).append(" ").append(name);
    }
    return text;
  }

  static std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text.append(text.empty() ? "" : " ").append(name);
    return text.empty() ? "none" : text;
  }

  static std::string Clock(std::uint64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%03llu", static_cast<unsigned long long>(ms / kHour),
                  static_cast<unsigned long long>(ms / kMinute % 60),
                  static_cast<unsigned long long>(ms / kSecond % 60),
                  static_cast<unsigned long long>(ms % kSecond));
    return text;
  }

  // The last 60 lines of the log but the health's, which come every 20 s.
  std::string LogTail() const {
    const std::vector<sim::LogLine> lines = b_.diagnostics.Lines();
    std::vector<const sim::LogLine*> tail;
    for (auto line = lines.rbegin(); line != lines.rend() && tail.size() < 60; ++line) {
      if (line->area != "health") tail.push_back(&*line);
    }
    std::string text;
    for (auto line = tail.rbegin(); line != tail.rend(); ++line) {
      text.append("  ").append((*line)->area).append(": ").append(TextToUtf8((*line)->message)).append("\n");
    }
    return text;
  }

  std::mt19937 random_{kSeed};
  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  test::HomeMachine machine_{b_.loop, Text(u"202.96.128.86,202.96.134.33")};
  test::WaitRecorder waits_{b_.loop};
  test::HangUpWatch hangUps_{machine_.ras, waits_};
  test::ControlServerScript server_{b_.http, b_.loop, waits_, random_, 4};
  test::MachineImage baseline_;
  std::unique_ptr<test::ClientRun> run_;
  ConnectionPhase phase_ = ConnectionPhase::Idle;
  std::uint64_t dialStart_ = 0;
  std::string lastChoice_;
  Figures figures_;
  Resources start_;
  Resources end_;
  std::vector<sim::LogLine> logLines_;
  std::set<Text> tunnelAdapters_;
};

TEST(VirtualDaySoakTest, ADayOfConnectionsDropsChangesAndServerFaultsKeepsEveryWaitWithinItsTimeOut) {
  VirtualDay day;
  day.Run();
  day.Report();
}

}  // namespace
}  // namespace dezor
