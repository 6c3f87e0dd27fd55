// The interleaving explorer: the real client on a simulated home computer,
// driven through a few base scenarios (a connect in either mode, a game-only
// connect with the connection check, a connection that stays up, an
// automatic IP change, a redial after a drop), with events injected at every
// point where they can arrive: before each tick of the connection's timers,
// the IP changer's and the simulated RAS's reports, and at each pump of a
// handler's wait (the pumping waits, the hang-up's wait, the pump after a
// request) and in each message box.
//
// The explorer branches systematically: a run records the points it passes;
// each point, with each event that can arrive there, is a branch, and every
// combination of up to `depth` injections is run. A point is told by its
// place in the run, and points that repeat what an earlier point of the same
// run was (the same phase, the same timer or the same waiting handler) are
// not branched on again: the same tick in the same phase meets the same state.
//
// After every top-level step of every path the invariants must hold: no
// refused move, every attempt ended before the next began, the window and
// the watchers as the phase table says, at most one tunnel and only the one
// the client holds, no tunnel and the DNS values as found while idle, an
// accepted IP change ending connected unless a later command (or a failure
// of the new dial, or a drop) said otherwise, the automatic change's schedule
// running from its arming until the user's disconnect; and after the exit
// that ends every path, the machine as it was and no timer of the client left
// running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ui/MainWindowModel.h"
#include "core/ui/PhaseAgreement.h"
#include "support/ClientRun.h"
#include "support/HomeMachine.h"
#include "support/MachineImage.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

// "203.0.113.7" as the catalogue encodes a server address.
constexpr char16_t kEncodedServer[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
constexpr char kIpcheckUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/ipcheckzelvo21.php";

enum class Event {
  Connect,
  Disconnect,
  HotKey,
  AutoChangeTick,
  SettingsConfirm,
  Drop,
  CurrentDialError,
  CurrentDialSuccess,
  RetiredDialError,
  ServerTimeout,
  Exit,
};

const char* EventName(Event event) {
  switch (event) {
    case Event::Connect:
      return "connect";
    case Event::Disconnect:
      return "disconnect";
    case Event::HotKey:
      return "hot key";
    case Event::AutoChangeTick:
      return "automatic-change tick";
    case Event::SettingsConfirm:
      return "settings confirm";
    case Event::Drop:
      return "drop";
    case Event::CurrentDialError:
      return "late error of the current dial";
    case Event::CurrentDialSuccess:
      return "late success of the current dial";
    case Event::RetiredDialError:
      return "late error of a retired dial";
    case Event::ServerTimeout:
      return "server reply times out";
    case Event::Exit:
      return "exit";
  }
  return "?";
}

struct Scenario {
  const char* name;
  TextView scheme;  // "5": the account's own credentials; "2": the connection check
  bool modeTwo = false;
  bool gameOnly = false;
  bool autoChange = false;
  bool redial = false;
  // Scripts of the first dials; later ones connect after 800 ms.
  std::vector<sim::SimRasDialScript> dials = {};
  std::uint64_t horizonMs = 25000;
};

std::vector<Scenario> BaseScenarios() {
  return {
      {.name = "connect in mode one", .scheme = u"5"},
      // The first use of mode two: its message box and the services' wait.
      {.name = "connect in mode two", .scheme = u"5", .modeTwo = true, .horizonMs = 30000},
      {.name = "game-only connect with the connection check", .scheme = u"2", .gameOnly = true},
      // Up, then the drop watcher's first look at 20 s.
      {.name = "connected", .scheme = u"5", .horizonMs = 24000},
      // The automatic change's tick at 40 s, and a dial given up before it.
      {.name = "IP change",
       .scheme = u"5",
       .autoChange = true,
       .dials = {{.neverDecides = true, .errorAfterHangUp = 720}},
       .horizonMs = 45000},
      // Up, dropped at 3 s, seen at 20 s, redialled.
      {.name = "redial after a drop", .scheme = u"5", .redial = true, .dials = {{.dropAfterMs = 2000}},
       .horizonMs = 26000},
  };
}

struct Injection {
  std::size_t point = 0;
  Event event = Event::Connect;
  std::size_t dial = 0;  // RetiredDialError: which dial
};

// What a run saw at a point, to know which events can arrive there.
struct Point {
  std::string key;
  ConnectionPhase phase = ConnectionPhase::Idle;
  bool topLevel = false;
  bool currentDial = false;
  std::vector<std::size_t> retiredDials;
};

struct RunResult {
  std::vector<Point> points;
  std::string failure;
};

// The timers whose ticks are points: the connection's, the IP changer's and
// the simulated RAS's reports.
const std::set<std::string, std::less<>> kPointTimers = {
    "dialupstatus", "dialupcheck",    "Timer2",         "rast12",        "statuscheck",
    "datecheck",    "autodialstatus", "autochangeline", "onechangetime", "sim.ras"};

class ExplorerRun {
 public:
  ExplorerRun(const Scenario& scenario, std::vector<Injection> injections, RouteState& routeLists)
      : scenario_(scenario), injections_(std::move(injections)), routeLists_(routeLists) {
    b_.facts.SetHostAddress(u"203.0.113.7", u"203.0.113.7");
    baseline_ = test::ImageOf(machine_);
    run_ = std::make_unique<test::ClientRun>(b_, parts_, machine_);
    test::MoveRouteLists(routeLists_, run_->network.Routing());
    run_->network.UndoLeftovers();
    run_->network.getlocaldns();
    LogIn();
    b_.loop.SetActivityObserver([this](const sim::LoopActivity& activity) { Follow(activity); });
    b_.loop.SetWaitObserver([this] { AtPoint("pump", false); });
    b_.prompt.whileShown = [this] { AtPoint("box", false); };
  }

  ~ExplorerRun() {
    if (run_) test::MoveRouteLists(run_->network.Routing(), routeLists_);
  }

  RunResult Run() {
    Act("connect", [this] { run_->main.btn_connClick(); });
    while (!exited_ && failure_.empty() && b_.loop.Now() < scenario_.horizonMs) Step(scenario_.horizonMs);
    // A dial or a change under way is seen through to its end.
    const std::uint64_t settleBy = b_.loop.Now() + 20000;
    while (!exited_ && failure_.empty() && !Settled(Phase()) && Phase() != ConnectionPhase::Connected &&
           b_.loop.Now() < settleBy) {
      Step(settleBy);
    }
    if (!exited_ && failure_.empty()) CheckChangeEndedConnected();
    if (!exited_ && failure_.empty()) Act("exit", [this] { Exit(); });
    if (failure_.empty()) CheckAfterExit();
    return {std::move(points_), std::move(failure_)};
  }

 private:
  ConnectionPhase Phase() const { return run_->main.Connection().Phase(); }

  void LogIn() {
    Session& session = b_.session;
    run_->LogIn(session);
    session.Options.HotKeyEnabled = Switch::On;
    session.Options.AutoChangeEnabled = SwitchOf(scenario_.autoChange);
    session.Options.AutoChangeSeconds = 30;
    session.Options.RedialEnabled = SwitchOf(scenario_.redial);
    session.Options.RedialSeconds = 20;
    b_.http.AnswerUrl(kIpcheckUrl, sim::ScriptedHttp::Body(b_.profile.UseAccountReply));
    run_->ListHomeLines(session, kEncodedServer, 3, scenario_.scheme);
    MainWindowState& state = run_->main.MutableState();
    if (scenario_.gameOnly) {
      state.routetype.selected = 1;
      state.sPageControl1.activePage = 1;
    }
    state.rb_lp2p.checked = scenario_.modeTwo;
    state.rb_pptp.checked = !scenario_.modeTwo;
    for (const sim::SimRasDialScript& script : scenario_.dials) machine_.ras.QueueScript(script);
  }

  // The handlers running, innermost last: the loop's and the explorer's own.
  void Follow(const sim::LoopActivity& activity) {
    if (activity.kind == sim::LoopActivity::Kind::HandlerBegins) handlers_.emplace_back(activity.handler);
    if (activity.kind == sim::LoopActivity::Kind::HandlerEnds && !handlers_.empty()) handlers_.pop_back();
  }

  // Runs the next top-level step: up to the next due tick of a point timer,
  // a point before it, then the tick.
  void Step(std::uint64_t until) {
    std::optional<std::uint64_t> next;
    std::string timer;
    for (const sim::TimerSnapshot& snapshot : b_.loop.Timers()) {
      if (!snapshot.nextDue || !kPointTimers.contains(snapshot.name)) continue;
      if (!next || *snapshot.nextDue < *next) {
        next = snapshot.nextDue;
        timer = snapshot.name;
      }
    }
    if (!next || *next > until) {
      b_.loop.AdvanceTo(until);
      CheckTopLevel();
      return;
    }
    if (*next > b_.loop.Now()) b_.loop.AdvanceTo(*next - 1);
    if (exited_ || !failure_.empty()) return;
    AtPoint("before " + timer, true);
    if (exited_ || !failure_.empty()) return;
    CheckTopLevel();
    b_.loop.AdvanceTo(std::max(*next, b_.loop.Now()));
    CheckTopLevel();
  }

  void AtPoint(const std::string& where, bool topLevel) {
    if (exited_ || injecting_) return;
    Point point;
    point.phase = Phase();
    point.topLevel = topLevel;
    point.key = where + " in " + (handlers_.empty() ? std::string("-") : handlers_.back()) + " (" +
                std::string(ConnectionPhaseName(point.phase)) + ")";
    const RasHandle current = run_->main.Connection().Record().handle;
    point.currentDial = current != 0;
    const auto& dials = machine_.ras.Dials();
    for (std::size_t i = 0; i < dials.size(); ++i) {
      if (dials[i].handle != current) point.retiredDials.push_back(i);
    }
    const std::size_t ordinal = points_.size();
    points_.push_back(point);
    for (const Injection& injection : injections_) {
      if (injection.point == ordinal) Inject(injection);
    }
  }

  void Inject(const Injection& injection) {
    if (injection.event == Event::Disconnect || injection.event == Event::Exit) userStopped_ = true;
    injecting_ = true;
    injected_.push_back({injection.event, Phase(), b_.diagnostics.Lines().size()});
    Act(EventName(injection.event), [&] { Do(injection); });
    injecting_ = false;
  }

  void Act(const std::string& what, const std::function<void()>& action) {
    handlers_.push_back(what);
    action();
    if (!handlers_.empty()) handlers_.pop_back();
    if (run_->main.State().exitCode) exited_ = true;
  }

  void Do(const Injection& injection) {
    MainWindowModel& main = run_->main;
    Session& session = b_.session;
    switch (injection.event) {
      case Event::Connect:
        main.btn_connClick();
        break;
      case Event::Disconnect:
        main.btn_disconnClick();
        break;
      case Event::HotKey:
        main.HotKeyDown();
        break;
      case Event::AutoChangeTick:
        main.IpChange().autochangelineTimer();
        break;
      case Event::SettingsConfirm:
        // Redial switched (never beside the automatic change), the key registered again.
        if (session.Options.AutoChangeEnabled != Switch::On) {
          session.Options.RedialEnabled = SwitchOf(session.Options.RedialEnabled != Switch::On);
        }
        main.HotKey().ApplySettings();
        break;
      case Event::Drop:
        machine_.ras.DropNow(main.Connection().Record().handle);
        break;
      case Event::CurrentDialError:
        machine_.ras.ReportNow(main.Connection().Record().handle, {0, 720});
        break;
      case Event::CurrentDialSuccess:
        machine_.ras.ReportNow(main.Connection().Record().handle, {kRasStateConnected, 0});
        break;
      case Event::RetiredDialError:
        machine_.ras.ReportNow(machine_.ras.Dials()[injection.dial].handle, {0, 691});
        break;
      case Event::ServerTimeout:
        b_.http.Enqueue(sim::ScriptedHttp::Failure(HttpOutcome::Timeout));
        break;
      case Event::Exit:
        Exit();
        break;
    }
  }

  void Exit() {
    run_->main.N7Click();
    exited_ = true;
  }

  void Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what + " at " + std::to_string(b_.loop.Now()) + " ms";
  }

  void CheckTopLevel() {
    if (exited_ || !failure_.empty()) return;
    const ConnectionEngine& engine = run_->main.Connection();
    const ConnectionStateMachine& machine = engine.Machine();
    if (machine.RefusedTransitions() != 0) return Fail("a move the table refused");
    if (machine.UnendedAttempts() != 0) return Fail("an attempt began before the last one ended");
    if (const std::string disagreement = PhaseDisagreement(run_->main); !disagreement.empty()) {
      return Fail("the window or the watchers disagree with the table: " + disagreement);
    }
    const ConnectionPhase phase = Phase();
    const std::vector<RasActiveConnection> tunnels = machine_.ras.ActiveConnections();
    if (tunnels.size() > 1) return Fail("more than one tunnel");
    for (const RasActiveConnection& tunnel : tunnels) {
      if (tunnel.handle != run_->main.Connection().Record().handle) return Fail("a tunnel the client lost");
      if (Settled(phase) && machine_.ras.ConnectedAt(tunnel.handle)) {
        return Fail("a tunnel up in the " + std::string(ConnectionPhaseName(phase)) + " phase");
      }
    }
    // The automatic change's schedule: its timer runs exactly while it is
    // armed, and once armed only the user's disconnect (or the exit) stops it.
    const IpChanger& changer = run_->main.IpChange();
    if (changer.ScheduleArmed() != b_.loop.FindTimer("autochangeline")->Enabled()) {
      return Fail("the automatic change's timer disagrees with its schedule");
    }
    if (scheduleArmedOnce_ && !userStopped_ && !changer.ScheduleArmed()) {
      return Fail("the automatic change's schedule stopped without the user's disconnect");
    }
    scheduleArmedOnce_ = scheduleArmedOnce_ || changer.ScheduleArmed();
    if (Settled(phase)) {
      const test::MachineImage now = test::ImageOf(machine_);
      if (now.nameServers != baseline_.nameServers) return Fail("DNS left switched while idle");
    }
    const bool running = phase == ConnectionPhase::Preparing || phase == ConnectionPhase::Dialing ||
                         phase == ConnectionPhase::Connected;
    if (machine.AttemptOpen() != running) {
      return Fail(running ? "no attempt open while it runs" : "an attempt left open");
    }
  }

  // An IP change accepted last ends connected, unless something after it
  // said otherwise: a command, the new dial's own failure, a drop.
  void CheckChangeEndedConnected() {
    const std::vector<sim::LogLine> lines = b_.diagnostics.Lines();
    std::optional<std::size_t> lastChange;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].area != "ipchange") continue;
      if (lines[i].message == u"autochangeline: automatic change" ||
          lines[i].message == u"onechangeline: one-key change") {
        lastChange = i;
      }
    }
    if (!lastChange) return;
    for (const Injected& injected : injected_) {
      // A reply that times out fails the next connect, whenever it comes.
      if (injected.event == Event::ServerTimeout) return;
      if (injected.logLine < *lastChange) continue;
      switch (injected.event) {
        case Event::Connect:
        case Event::Disconnect:
        case Event::Exit:
        case Event::Drop:
          return;
        case Event::CurrentDialError:
        case Event::CurrentDialSuccess:
          if (injected.phase == ConnectionPhase::Dialing || injected.phase == ConnectionPhase::Preparing) return;
          break;
        default:
          break;
      }
    }
    if (Phase() != ConnectionPhase::Connected) {
      Fail("an accepted IP change ended " + std::string(ConnectionPhaseName(Phase())));
    }
  }

  void CheckAfterExit() {
    test::MachineImage now = test::ImageOf(machine_);
    now.routerType = baseline_.routerType;  // mode two's setting stays once made
    if (now != baseline_) return Fail("the machine after the exit is not as before:\n" + test::Describe(now));
    for (const std::string& timer : b_.loop.EnabledTimerNames()) {
      if (timer != "sim.ras" && timer != "tp1" && timer != "pingthread") {
        return Fail("the timer " + timer + " still runs after the exit");
      }
    }
  }

  struct Injected {
    Event event;
    ConnectionPhase phase;
    std::size_t logLine;
  };

  const Scenario& scenario_;
  std::vector<Injection> injections_;
  RouteState& routeLists_;
  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  test::HomeMachine machine_{b_.loop, Text(u"202.96.128.86,202.96.134.33")};
  test::MachineImage baseline_;
  std::unique_ptr<test::ClientRun> run_;
  std::vector<Point> points_;
  std::vector<std::string> handlers_;
  std::vector<Injected> injected_;
  std::string failure_;
  bool exited_ = false;
  bool injecting_ = false;
  bool scheduleArmedOnce_ = false;
  bool userStopped_ = false;
};

// The events that can arrive at a point.
std::vector<Injection> EventsAt(const Scenario& scenario, std::size_t ordinal, const Point& point) {
  std::vector<Injection> events;
  const auto add = [&](Event event, std::size_t dial = 0) { events.push_back({ordinal, event, dial}); };
  add(Event::Connect);
  add(Event::Disconnect);
  add(Event::HotKey);
  if (scenario.autoChange) add(Event::AutoChangeTick);
  add(Event::SettingsConfirm);
  if (point.phase == ConnectionPhase::Connected) add(Event::Drop);
  if (point.currentDial) {
    add(Event::CurrentDialError);
    add(Event::CurrentDialSuccess);
  }
  for (std::size_t dial : point.retiredDials) add(Event::RetiredDialError, dial);
  if (scenario.scheme == u"2") add(Event::ServerTimeout);
  add(Event::Exit);
  return events;
}

struct Exploration {
  std::size_t paths = 0;
  std::size_t failed = 0;
  std::vector<std::string> firstFailures;
};

std::string Describe(const Scenario& scenario, const std::vector<Injection>& injections,
                     const std::vector<Point>& points) {
  std::string text = scenario.name;
  for (const Injection& injection : injections) {
    text += "; " + std::string(EventName(injection.event));
    if (injection.event == Event::RetiredDialError) text += " (dial " + std::to_string(injection.dial) + ")";
    text += " at point " + std::to_string(injection.point);
    if (injection.point < points.size()) text += " [" + points[injection.point].key + "]";
  }
  return text;
}

void Explore(const Scenario& scenario, const std::vector<Injection>& prefix, int depth, RouteState& routeLists,
             Exploration& exploration) {
  RunResult result = ExplorerRun(scenario, prefix, routeLists).Run();
  ++exploration.paths;
  if (!result.failure.empty()) {
    ++exploration.failed;
    if (exploration.firstFailures.size() < 10) {
      exploration.firstFailures.push_back(Describe(scenario, prefix, result.points) + ": " + result.failure);
    }
    return;
  }
  if (static_cast<int>(prefix.size()) >= depth) return;
  // Branch on the points after the last injection, each kind of point once.
  const std::size_t from = prefix.empty() ? 0 : prefix.back().point + 1;
  std::set<std::string> seen;
  for (std::size_t ordinal = 0; ordinal < result.points.size(); ++ordinal) {
    const Point& point = result.points[ordinal];
    const bool fresh = seen.insert(point.key).second;
    if (ordinal < from || !fresh) continue;
    for (const Injection& injection : EventsAt(scenario, ordinal, point)) {
      std::vector<Injection> path = prefix;
      path.push_back(injection);
      Explore(scenario, path, depth, routeLists, exploration);
    }
  }
}

// Two injections natively (./dev test), or EXPLORE_DEPTH (./dev explore).
// Under Wine, where the core's tests run again on the Windows builds (the
// 32-bit one perhaps emulated), one: the paths are the same code's.
int Depth() {
  const char* depth = std::getenv("EXPLORE_DEPTH");
  if (depth != nullptr && std::atoi(depth) > 0) return std::atoi(depth);
#ifdef _WIN32
  return 1;
#else
  return 2;
#endif
}

TEST(InterleavingExplorerTest, EveryInterleavingOfTheInjectedEventsKeepsTheInvariants) {
  const int depth = Depth();
  const auto started = std::chrono::steady_clock::now();
  RouteState routeLists;
  Exploration total;
  std::string figures;
  for (const Scenario& scenario : BaseScenarios()) {
    Exploration exploration;
    Explore(scenario, {}, depth, routeLists, exploration);
    total.paths += exploration.paths;
    total.failed += exploration.failed;
    for (const std::string& failure : exploration.firstFailures) ADD_FAILURE() << failure;
    figures += std::string(figures.empty() ? "" : "; ") + scenario.name + " " + std::to_string(exploration.paths);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string line = "depth " + std::to_string(depth) + ": " + std::to_string(total.paths) +
                           " paths explored, " + std::to_string(total.failed) + " failed (" + figures +
                           ") in " + std::to_string(static_cast<int>(seconds)) + " s";
  std::printf("[ explore  ] %s\n", line.c_str());
  ::testing::Test::RecordProperty("figures", line);
  EXPECT_EQ(total.failed, 0u);
}

}  // namespace
}  // namespace dezor
