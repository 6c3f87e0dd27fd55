/*
 * Drives a simulated dial-up stack on a virtual clock and checks what a caller gets back from it:
 * notifications, connection status, byte counters and the result of hanging up. The fixture owns
 * the loop, the stack and a log that its dial callback fills. A test installs scripts first, then
 * dials, then moves the loop to exact times and compares the log and the status with what the
 * script promised for that moment, so nothing waits on real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor::sim {
namespace {

class SimRasTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the entry that Dial names is in place before a test body
  // starts.
  SimRasTest() { ras_.AddEntry(u"e", SimRas::Entry{}); }

  std::uint32_t Dial(RasHandle& handle) {
    // The callback appends through this, so events_ holds the notifications of all dials in a
    // test, in arrival order and tagged by handle.
    return ras_.Dial(u"e", RasDialCredentials{}, handle,
                     [this](RasHandle h, const RasDialEvent& event) { events_.push_back({h, event}); });
  }

  struct Seen {
    RasHandle handle;
    RasDialEvent event;
    bool operator==(const Seen&) const = default;
  };

  VirtualEventLoop loop_;
  // Built on loop_, which therefore has to be declared first and is destroyed last.
  SimRas ras_{loop_};
  std::vector<Seen> events_;
};

TEST_F(SimRasTest, QueuedScriptsPlayOnceInOrderThenTheDefault) {
  // The default script is set before the queued ones, yet it plays only for the third dial, once
  // the queue is used up.
  ras_.SetScript(SimRasDialScript{.progressStates = {}, .connectAfterMs = 800});
  ras_.QueueScript(SimRasDialScript{.progressStates = {0, 5}, .progressStepMs = 100,
                                    .connectAfterMs = 300, .failWithError = 691});
  ras_.QueueScript(SimRasDialScript{.dialResult = 633});

  RasHandle failing = 0;
  ASSERT_EQ(Dial(failing), 0u);
  loop_.AdvanceTo(1000);
  // States 0 and 5 come at 0 and 100 ms. The error at 300 ms repeats the last progress state, 5,
  // and no connected event follows.
  EXPECT_EQ(events_, (std::vector<Seen>{{failing, {0, 0}}, {failing, {5, 0}}, {failing, {5, 691}}}));

  RasHandle refused = 0;
  EXPECT_EQ(Dial(refused), 633u);
  EXPECT_EQ(refused, 0);

  events_.clear();
  RasHandle connecting = 0;
  ASSERT_EQ(Dial(connecting), 0u);
  // This dial began at 1000, so a connection after 800 ms is due at 1800 and 1799 must still be
  // silent.
  loop_.AdvanceTo(1799);
  EXPECT_TRUE(events_.empty());
  loop_.AdvanceTo(1800);
  EXPECT_EQ(events_, (std::vector<Seen>{{connecting, {kRasStateConnected, 0}}}));
  EXPECT_EQ(ras_.Dials().size(), 2u);  // the refused dial never ran
  // Nothing pending: the notification timer is off.
  EXPECT_TRUE(loop_.EnabledTimerNames().empty());
}

TEST_F(SimRasTest, DropAtItsTimeFreezesCountersAndTheHandleFadesOut) {
  ras_.SetScript(SimRasDialScript{.connectAfterMs = 1000,
                                  .dropAfterMs = 5000,
                                  .bytesSentPerSecond = 100,
                                  .bytesReceivedPerSecond = 1000,
                                  .disconnectedStateMs = 2000});
  RasHandle handle = 0;
  ASSERT_EQ(Dial(handle), 0u);
  struct Step {
    std::uint64_t time;
    RasStatus status;
    std::uint32_t statisticsResult;
    RasByteCounts counts;
    bool listed;
  };
  // The connection is up from 1000 to 6000. At 5999 it has lasted 4999 ms, so 100 bytes a second
  // give 499.9, cut to 499, and 1000 a second give 4999. After the drop the totals stay at 500 and
  // 5000 until the handle expires 2000 ms later, at 8000.
  const Step steps[] = {
      {500, {0, 14, 0}, 0, {0, 0}, true},
      {5999, {0, kRasStateConnected, 0}, 0, {499, 4999}, true},
      {6000, {0, kRasStateDisconnected, 0}, 0, {500, 5000}, true},
      {7999, {0, kRasStateDisconnected, 0}, 0, {500, 5000}, true},
      {8000, {SimRas::kInvalidHandle, 0, 0}, SimRas::kInvalidHandle, {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.time);
    loop_.AdvanceTo(step.time);
    EXPECT_EQ(ras_.GetConnectStatus(handle), step.status);
    RasByteCounts counts;
    EXPECT_EQ(ras_.GetStatistics(handle, counts), step.statisticsResult);
    // An expired handle yields no counters, so they are compared only when the call succeeded.
    if (step.statisticsResult == 0) {
      EXPECT_EQ(counts, step.counts);
    }
    EXPECT_EQ(ras_.FirstActiveConnection().has_value(), step.listed);
  }
  // A drop is not notified: the dial's last word was that it connected.
  EXPECT_EQ(events_.back().event, (RasDialEvent{kRasStateConnected, 0}));
}

TEST_F(SimRasTest, HangUpDuringTheDialSilencesItsNotifications) {
  ras_.SetScript(SimRasDialScript{.progressStates = {0, 1, 2}, .progressStepMs = 100,
                                  .connectAfterMs = 800});
  RasHandle handle = 0;
  ASSERT_EQ(Dial(handle), 0u);
  // States 0 and 1 have been sent at 0 and 100 ms; state 2 is due at 200 and must be cancelled by
  // the hang-up.
  loop_.AdvanceTo(150);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(ras_.HangUp(handle), 0u);
  loop_.AdvanceTo(5000);
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_FALSE(ras_.ConnectedAt(handle));
  // The first hang-up used the handle up, so a second one is an error and not a silent success.
  EXPECT_EQ(ras_.HangUp(handle), SimRas::kInvalidHandle);
}

}  // namespace
}  // namespace dezor::sim
