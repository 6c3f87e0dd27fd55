/*
 * Runs the L2TP prerequisites against a simulated registry, service manager and event loop, so
 * that waits of many seconds pass in virtual time. Each test seeds the simulators, calls the
 * object under test, then reads the results back from the registry, the recorded service requests,
 * the loop's clock and the log. The restart tests rely on the waits pumping the loop: timers
 * created beforehand fire in the middle of a call, which is how ticking, re-entry and shutdown are
 * exercised.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/netconfig/L2tpPrerequisites.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimServices;

const RegistryKey kRasManKey{RegistryRoot::LocalMachine,
                             u"SYSTEM\\CurrentControlSet\\Services\\RasMan\\Parameters"};

class L2tpPrerequisitesTest : public ::testing::Test {
 protected:
  // True if some line logged under the area "l2tp" equals the text as a whole; a message that
  // merely contains the text does not count.
  bool Logged(TextView text) const {
    const std::vector<sim::LogLine> lines = log_.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const sim::LogLine& line) {
      return line.area == "l2tp" && line.message == text;
    });
  }

  // Declaration order matters from here on: services_ is initialised from loop_, and l2tp_ from
  // the four members before it, so it must stay last.
  sim::VirtualEventLoop loop_;
  sim::SimRegistry registry_;
  SimServices services_{loop_};
  sim::MemoryLog log_;
  L2tpPrerequisites l2tp_{registry_, services_, loop_, log_};
};

TEST_F(L2tpPrerequisitesTest, ReadsTheValueAsTheModeTwoGateNeedsIt) {
  struct Case {
    const char* name;
    bool keyExists;
    std::optional<sim::SimValue> value;
    ProhibitIpSecState expected;
  };
  // The key and the value vary separately, because a missing key and a missing value give
  // different states. Only the integer 1 counts as Set; the same digit stored as text does not.
  const Case cases[] = {
      {"no key", false, std::nullopt, ProhibitIpSecState::KeyMissing},
      {"no value", true, std::nullopt, ProhibitIpSecState::NotSet},
      {"zero", true, sim::SimValue{std::uint32_t{0}}, ProhibitIpSecState::NotSet},
      {"two", true, sim::SimValue{std::uint32_t{2}}, ProhibitIpSecState::NotSet},
      {"one as text", true, sim::SimValue{Text(u"1")}, ProhibitIpSecState::NotSet},
      {"one", true, sim::SimValue{std::uint32_t{1}}, ProhibitIpSecState::Set},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty registry, so that a key or value of the case before cannot
    // decide the result.
    registry_.Clear();
    if (c.keyExists) registry_.CreateKey(kRasManKey);
    if (c.value) registry_.Set(kRasManKey, u"ProhibitIpSec", *c.value);
    EXPECT_EQ(l2tp_.ReadProhibitIpSec(), c.expected);
    EXPECT_EQ(registry_.HasKey(kRasManKey), c.keyExists);  // reading creates nothing
  }
  registry_.Clear();
  // The stored value is 1, which would read as Set, so KeyMissing can only come from the denied
  // access: a key that cannot be opened is reported like an absent one.
  registry_.Set(kRasManKey, u"ProhibitIPSec", std::uint32_t{1});
  registry_.DenyAccess(kRasManKey);
  EXPECT_EQ(l2tp_.ReadProhibitIpSec(), ProhibitIpSecState::KeyMissing);
}

TEST_F(L2tpPrerequisitesTest, WritingCreatesTheKeyAndStoresAnIntegerOne) {
  // No key was created beforehand, so success here includes creating it. The values below are
  // seeded and read under two spellings, which works because value names ignore letter case.
  EXPECT_TRUE(l2tp_.SetProhibitIpSec());
  EXPECT_EQ(registry_.Get(kRasManKey, u"ProhibitIPSec"), sim::SimValue{std::uint32_t{1}});
  EXPECT_EQ(l2tp_.ReadProhibitIpSec(), ProhibitIpSecState::Set);

  registry_.Clear();
  // Seeding 0 first gives the failed write something to leave alone: the state must still be
  // NotSet afterwards, not Set.
  registry_.Set(kRasManKey, u"ProhibitIpSec", std::uint32_t{0});
  registry_.FailWrites(kRasManKey);
  EXPECT_FALSE(l2tp_.SetProhibitIpSec());
  EXPECT_EQ(l2tp_.ReadProhibitIpSec(), ProhibitIpSecState::NotSet);
  EXPECT_TRUE(Logged(u"ProhibitIPSec could not be written"));
}

TEST_F(L2tpPrerequisitesTest, RestartsRasManAndItsRunningDependentsWhileTimersRun) {
  services_.AddWindowsRasServices();
  int ticks = 0;
  // Stands for the application's other timers. It can only count while the restart waits if those
  // waits keep dispatching loop events.
  auto timer = loop_.CreateTimer("dialupstatus", 1000, [&] { ++ticks; });
  timer->SetEnabled(true);

  l2tp_.ForceL2tpPrerequisites();

  EXPECT_EQ(registry_.Get(kRasManKey, u"ProhibitIPSec"), sim::SimValue{std::uint32_t{1}});
  // RasAuto stops before RasMan and starts after it; RemoteAccess was stopped
  // and stays so; SstpSvc, which RasMan depends on, is left running.
  EXPECT_EQ(services_.RequestLines(), (std::vector<std::string>{"stop RasAuto", "stop RasMan",
                                                                "start RasMan", "start RasAuto"}));
  for (TextView running : {u"RasMan", u"RasAuto", u"SstpSvc"}) {
    EXPECT_EQ(services_.QueryState(running), ServiceState::Running) << TextToUtf8(running);
  }
  EXPECT_EQ(services_.QueryState(u"RemoteAccess"), ServiceState::Stopped);
  EXPECT_EQ(services_.StartCount(u"SstpSvc"), 0);
  // RasAuto takes 0.8 s to stop (seen at the 1 s poll), RasMan 1.5 s; RasMan
  // 1.2 s to start and RasAuto 0.7 s after it: the preparation ends once
  // RasAuto runs, at most one poll after 4.4 s.
  EXPECT_EQ(services_.Requests()[1].atTick, 1000u);  // RasMan asked once RasAuto stopped
  EXPECT_GE(loop_.Now(), 4400u);
  EXPECT_LE(loop_.Now(), 4400u + ServiceRestartTiming{}.pollMs);
  // The 1000 ms timer fires at 1000, 2000, 3000 and 4000; the next tick at 5000 lies after the end
  // of the restart.
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(Logged(u"RasMan restarted with RasAuto"));
}

// A service that hangs may delay the preparation but not stop it: the remaining requests are still
// sent after the bound has passed, including the start of a service that was never seen to stop.
TEST_F(L2tpPrerequisitesTest, EveryWaitIsBounded) {
  struct Case {
    const char* name;
    std::vector<sim::SimServiceSetup> services;
    // Earliest virtual time at which the call may return; one poll interval later is the latest.
    // For the slow start this is 100 ms of stopping plus the whole start bound.
    std::uint64_t endsBy;
    std::vector<std::string> requests;
    const char16_t* logged;
  };
  const ServiceRestartTiming timing;
  const Case cases[] = {
      {"a dependent that never stops",
       {{.name = u"RasMan", .running = true, .stopMs = 100, .startMs = 100},
        {.name = u"RasAuto", .running = true, .dependsOn = {u"RasMan"}, .neverStops = true}},
       timing.stopBoundMs,
       {"stop RasAuto", "stop RasMan", "start RasMan", "start RasAuto"},
       u"RasAuto did not stop within 15 s"},
      {"RasMan that never stops",
       {{.name = u"RasMan", .running = true, .startMs = 100, .neverStops = true}},
       timing.stopBoundMs,
       {"stop RasMan", "start RasMan"},
       u"RasMan did not stop within 15 s"},
      {"RasMan that takes a minute to start",
       {{.name = u"RasMan", .running = true, .stopMs = 100, .startMs = 60000}},
       100 + timing.startBoundMs,
       {"stop RasMan", "start RasMan"},
       u"RasMan did not come up within 15 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loop per case makes the clock start at 0, so that Now() is the duration of this one
    // call. Only the registry is shared, and nothing here checks it.
    sim::VirtualEventLoop loop;
    SimServices services(loop);
    for (const sim::SimServiceSetup& setup : c.services) services.Add(setup);
    sim::MemoryLog log;
    L2tpPrerequisites l2tp(registry_, services, loop, log);

    l2tp.ForceL2tpPrerequisites();

    EXPECT_GE(loop.Now(), c.endsBy);
    EXPECT_LE(loop.Now(), c.endsBy + timing.pollMs);
    EXPECT_EQ(services.RequestLines(), c.requests);
    const std::vector<sim::LogLine> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const sim::LogLine& line) { return line.message == c.logged; }));
  }
}

TEST_F(L2tpPrerequisitesTest, WithoutRasManOnlyTheValueIsWritten) {
  services_.Add({.name = u"SstpSvc", .running = true});
  l2tp_.ForceL2tpPrerequisites();
  EXPECT_EQ(l2tp_.ReadProhibitIpSec(), ProhibitIpSecState::Set);
  EXPECT_TRUE(services_.Requests().empty());
  // The clock has not moved, so the missing service is noticed without a single wait.
  EXPECT_EQ(loop_.Now(), 0u);
  EXPECT_TRUE(Logged(u"no RasMan service: nothing restarted"));
}

TEST_F(L2tpPrerequisitesTest, ACallFromInsideItsOwnWaitDoesNotRestartAgain) {
  services_.AddWindowsRasServices();
  int nested = 0;
  // Fires every 500 ms during a restart that lasts over four seconds, so the inner call arrives
  // while the outer one is still waiting. It must return without adding service requests.
  auto menu = loop_.CreateTimer("menu", 500, [&] {
    ++nested;
    l2tp_.ForceL2tpPrerequisites();
  });
  menu->SetEnabled(true);
  l2tp_.ForceL2tpPrerequisites();
  menu->SetEnabled(false);

  EXPECT_GT(nested, 0);
  EXPECT_EQ(services_.RequestLines(), (std::vector<std::string>{"stop RasAuto", "stop RasMan",
                                                                "start RasMan", "start RasAuto"}));
  // Afterwards a new call restarts again.
  l2tp_.ForceL2tpPrerequisites();
  // Four requests from the first restart and four from this one: the block on nested calls ends
  // when the outer call returns.
  EXPECT_EQ(services_.Requests().size(), 8u);
}

TEST_F(L2tpPrerequisitesTest, ClosingTheApplicationEndsTheWaits) {
  // RasMan never stops, so without the Terminate at 2000 ms the call would wait for the whole stop
  // bound. Returning within one poll of 2000 ms shows that the wait notices the end of the loop.
  services_.Add({.name = u"RasMan", .running = true, .startMs = 100, .neverStops = true});
  auto close = loop_.CreateTimer("close", 2000, [&] { loop_.Terminate(); });
  close->SetEnabled(true);
  l2tp_.ForceL2tpPrerequisites();
  EXPECT_LE(loop_.Now(), 2000u + ServiceRestartTiming{}.pollMs);
}

}  // namespace
}  // namespace dezor
