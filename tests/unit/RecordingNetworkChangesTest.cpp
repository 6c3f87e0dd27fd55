/*
 * Checks the test double that stands in for changes to the machine's network settings. It logs
 * each call with its arguments and the virtual time, answers the IPsec registry question from a
 * scripted state, and lets virtual time pass during the L2TP preparation. Other tests can then
 * assert on the order and timing of calls without touching a real system.
 */
#include <gtest/gtest.h>

#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::RecordingNetworkChanges;

TEST(RecordingNetworkChangesTest, RecordsEachCallWithItsArgumentsAndTime) {
  sim::VirtualEventLoop loop;
  RecordingNetworkChanges network(loop);
  const RoutingChoice game{true, u"魔兽世界"};
  network.PrepareRoutesBeforeDial(u"10.1.2.3", game);
  // Moves the clock between two calls so that their time stamps differ: 0 for the first, 1500 for
  // the second.
  loop.AdvanceBy(1500);
  network.ApplyNetworkOnConnected(game);
  network.RestoreNetworkOnDisconnect();
  network.RestoreNetworkOnExit();

  ASSERT_EQ(network.Changes().size(), 4u);
  EXPECT_EQ(network.Changes()[0],
            (sim::NetworkChange{"PrepareRoutesBeforeDial", u"10.1.2.3", game, 0}));
  EXPECT_EQ(network.Changes()[1], (sim::NetworkChange{"ApplyNetworkOnConnected", {}, game, 1500}));
  EXPECT_EQ(network.Calls(), (std::vector<std::string>{"PrepareRoutesBeforeDial",
                                                       "ApplyNetworkOnConnected",
                                                       "RestoreNetworkOnDisconnect",
                                                       "RestoreNetworkOnExit"}));
  EXPECT_EQ(network.CountOf("RestoreNetworkOnExit"), 1u);
}

TEST(RecordingNetworkChangesTest, ProhibitIpSecIsScriptedAndWritingItSetsIt) {
  struct Case {
    ProhibitIpSecState before;
    bool written;
    ProhibitIpSecState after;
  };
  const Case cases[] = {
      {ProhibitIpSecState::NotSet, true, ProhibitIpSecState::Set},
      {ProhibitIpSecState::Set, true, ProhibitIpSecState::Set},
      {ProhibitIpSecState::KeyMissing, false, ProhibitIpSecState::KeyMissing},
  };
  // Each case gets a new recorder, since a successful write changes the state. With the key
  // missing, the write reports failure and creates nothing, so the state reads the same
  // afterwards.
  for (const Case& c : cases) {
    sim::VirtualEventLoop loop;
    RecordingNetworkChanges network(loop);
    network.prohibitIpSec = c.before;
    EXPECT_EQ(network.ReadProhibitIpSec(), c.before);
    EXPECT_EQ(network.SetProhibitIpSec(), c.written);
    EXPECT_EQ(network.ReadProhibitIpSec(), c.after);
  }
}

TEST(RecordingNetworkChangesTest, TheL2tpPreparationWaitsTenSecondsWithTimersRunning) {
  sim::VirtualEventLoop loop;
  RecordingNetworkChanges network(loop);
  int ticks = 0;
  // The callback holds a reference to the counter, which is declared first and so outlives the
  // timer.
  auto timer = loop.CreateTimer("dialupstatus", 1000, [&] { ++ticks; });
  timer->SetEnabled(true);
  network.ForceL2tpPrerequisites();
  EXPECT_EQ(loop.Now(), RecordingNetworkChanges::kL2tpPreparationMs);
  // A tenth tick would fall due at 10000 ms, the very moment the wait ends, and has not run when
  // the call returns.
  EXPECT_EQ(ticks, 9);  // at 1 s to 9 s, inside the wait
  EXPECT_EQ(network.Calls(), std::vector<std::string>{"ForceL2tpPrerequisites"});
}

}  // namespace
}  // namespace dezor
