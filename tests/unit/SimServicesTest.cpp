/*
 * Checks a simulated service manager whose services change state on a virtual clock. Each test
 * adds services with their dependencies and their stop and start times, sends requests, and moves
 * the loop to see the pending states end. A request answers at once with an error code, while the
 * state change itself follows later, so the tests check the two separately.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimServices.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimServices;

TEST(SimServicesTest, StatesMoveThroughTheirPendingTimesOnTheClock) {
  sim::VirtualEventLoop loop;
  SimServices services(loop);
  services.Add({.name = u"Svc", .running = true, .stopMs = 700, .startMs = 300});

  EXPECT_EQ(services.RequestStop(u"svc"), 0u);  // names compared without case
  EXPECT_EQ(services.QueryState(u"Svc"), ServiceState::StopPending);
  // One millisecond short of stopMs: the service must still be pending at 699 and stopped at 700.
  loop.AdvanceBy(699);
  EXPECT_EQ(services.QueryState(u"Svc"), ServiceState::StopPending);
  loop.AdvanceBy(1);
  EXPECT_EQ(services.QueryState(u"Svc"), ServiceState::Stopped);

  EXPECT_EQ(services.RequestStart(u"Svc"), 0u);
  EXPECT_EQ(services.QueryState(u"Svc"), ServiceState::StartPending);
  loop.AdvanceBy(300);
  EXPECT_EQ(services.QueryState(u"Svc"), ServiceState::Running);
  EXPECT_EQ(services.StartCount(u"Svc"), 1);
  // The log keeps each name as the caller spelled it, so "svc" stays in lower case although it
  // matched Svc.
  EXPECT_EQ(services.RequestLines(), (std::vector<std::string>{"stop svc", "start Svc"}));
  // The start was requested when the stop had finished, at 699 + 1 = 700.
  EXPECT_EQ(services.Requests()[1].atTick, 700u);
}

TEST(SimServicesTest, RequestsAnswerWithTheServiceManagersErrors) {
  sim::VirtualEventLoop loop;
  SimServices services(loop);
  // Top depends on Mid and Mid on Base, all three running. Idle is stopped and names a dependency
  // that was not added.
  services.Add({.name = u"Base", .running = true, .stopMs = 100, .startMs = 100});
  services.Add({.name = u"Mid", .running = true, .dependsOn = {u"Base"}, .stopMs = 100});
  services.Add({.name = u"Top", .running = true, .dependsOn = {u"Mid"}, .neverStops = true});
  services.Add({.name = u"Idle", .dependsOn = {u"Nowhere"}});

  EXPECT_EQ(services.QueryState(u"Absent"), ServiceState::Missing);
  EXPECT_EQ(services.RequestStop(u"Absent"), SimServices::kServiceDoesNotExist);
  EXPECT_EQ(services.RequestStart(u"Absent"), SimServices::kServiceDoesNotExist);
  EXPECT_EQ(services.RequestStop(u"Idle"), SimServices::kServiceNotActive);
  // Nowhere does not exist, so the start is refused before Idle leaves its stopped state.
  EXPECT_EQ(services.RequestStart(u"Idle"), SimServices::kServiceDependencyFail);
  EXPECT_EQ(services.RequestStart(u"Base"), SimServices::kServiceAlreadyRunning);
  // Others depend on it and run: it stays up.
  EXPECT_EQ(services.RequestStop(u"Base"), SimServices::kDependentServicesRunning);
  EXPECT_EQ(services.QueryState(u"Base"), ServiceState::Running);

  // The dependents of Base, those that must stop first coming first.
  EXPECT_EQ(services.ActiveDependents(u"Base"), (std::vector<Text>{u"Top", u"Mid"}));

  // Top accepts the stop and never gets there.
  EXPECT_EQ(services.RequestStop(u"Top"), 0u);
  // An hour of virtual time, far beyond the other stop times, shows that the stop stays pending.
  loop.AdvanceBy(3'600'000);
  EXPECT_EQ(services.QueryState(u"Top"), ServiceState::StopPending);
  EXPECT_EQ(services.RequestStop(u"Top"), SimServices::kServiceCannotAcceptControl);
  EXPECT_EQ(services.RequestStart(u"Top"), SimServices::kServiceCannotAcceptControl);
  // Top is only stop-pending, which still counts as active, so Mid cannot stop yet.
  EXPECT_EQ(services.RequestStop(u"Mid"), SimServices::kDependentServicesRunning);
}

TEST(SimServicesTest, StartingAServiceStartsWhatItDependsOnFirst) {
  sim::VirtualEventLoop loop;
  SimServices services(loop);
  // Top is requested at 0, but its own 200 ms begin only when Base is up at 500, so it runs at
  // 700.
  services.Add({.name = u"Base", .stopMs = 0, .startMs = 500});
  services.Add({.name = u"Top", .dependsOn = {u"Base"}, .startMs = 200});

  EXPECT_TRUE(services.ActiveDependents(u"Base").empty());  // Top is stopped
  EXPECT_EQ(services.RequestStart(u"Top"), 0u);
  EXPECT_EQ(services.QueryState(u"Base"), ServiceState::StartPending);
  loop.AdvanceBy(500);
  EXPECT_EQ(services.QueryState(u"Base"), ServiceState::Running);
  EXPECT_EQ(services.QueryState(u"Top"), ServiceState::StartPending);
  loop.AdvanceBy(200);  // its own start follows its dependency's
  EXPECT_EQ(services.QueryState(u"Top"), ServiceState::Running);
  // Top is listed now that it runs; the same query was empty while it was stopped.
  EXPECT_EQ(services.ActiveDependents(u"Base"), std::vector<Text>{u"Top"});
}

}  // namespace
}  // namespace dezor
