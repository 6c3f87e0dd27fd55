/*
 * Checks the byte totals gathered from dial-up connections bound to numbered slots. A connection
 * is dialled on a simulated RAS with fixed rates, virtual time is moved forward, and the totals
 * change only when the statistics are read again with GetPerfStats. The expected numbers are
 * therefore rate times elapsed seconds, cut to 32 bits.
 */
#include <gtest/gtest.h>

#include "core/vpn/RasStatistics.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimRas;
using sim::SimRasDialScript;

class RasStatisticsTest : public ::testing::Test {
 protected:
  // Connects at once, so the counters run from the current virtual time. Each call replaces the
  // script, yet an earlier connection keeps its own rates, which the test with two slots relies
  // on.
  RasHandle Connect(std::uint32_t sentPerSecond, std::uint32_t receivedPerSecond) {
    ras_.AddEntry(u"e", SimRas::Entry{});
    ras_.SetScript(SimRasDialScript{.connectAfterMs = 0,
                                    .bytesSentPerSecond = sentPerSecond,
                                    .bytesReceivedPerSecond = receivedPerSecond});
    RasHandle handle = 0;
    EXPECT_EQ(ras_.Dial(u"e", RasDialCredentials{}, handle, nullptr), 0u);
    return handle;
  }

  sim::VirtualEventLoop loop_;
  // Declaration order matters: the RAS is built on the loop, and the statistics on the RAS.
  SimRas ras_{loop_};
  RasStatistics stats_{ras_};
};

TEST_F(RasStatisticsTest, TotalsOfTheBoundSlotGrowAndResetClearsThem) {
  const RasHandle handle = Connect(600, 3150);
  EXPECT_EQ(stats_.GetPerfStats(), 0u);  // nothing bound
  EXPECT_EQ(stats_.TotalTransmitted(), 0u);

  ASSERT_TRUE(stats_.BindSlot(1, handle));
  loop_.AdvanceTo(4000);
  EXPECT_EQ(stats_.GetPerfStats(), 0u);
  // 600 bytes per second for 4 s make 2400 sent; 3150 for 4 s make 12600 received.
  EXPECT_EQ(stats_.TotalTransmitted(), 2400u);
  EXPECT_EQ(stats_.TotalReceived(), 12600u);

  stats_.ResetPerfStats();
  EXPECT_EQ(stats_.TotalTransmitted(), 0u);
  EXPECT_EQ(stats_.TotalReceived(), 0u);
  EXPECT_EQ(stats_.SlotCounts(1), RasByteCounts{});
  EXPECT_EQ(stats_.SlotHandle(1), handle);

  // Rebinding the same handle keeps reading it; the counters are the system's.
  stats_.BindSlot(1, handle);
  loop_.AdvanceTo(8000);
  stats_.GetPerfStats();
  // 600 times 8 s, not just the 2400 since the reset: resetting clears the stored counts, not the
  // connection's own counters.
  EXPECT_EQ(stats_.TotalTransmitted(), 4800u);
}

TEST_F(RasStatisticsTest, TotalsWrapAsUnsigned32BitNumbers) {
  const RasHandle first = Connect(4000000000u, 1);
  const RasHandle second = Connect(500000000u, 1);
  stats_.BindSlot(1, first);
  stats_.BindSlot(2, second);
  loop_.AdvanceTo(1000);
  stats_.GetPerfStats();
  EXPECT_EQ(stats_.SlotCounts(1).transmitted, 4000000000u);
  // The sum 4500000000 does not fit in 32 bits and comes out as 205032704.
  EXPECT_EQ(stats_.TotalTransmitted(), 4500000000u - 4294967296u);
  loop_.AdvanceTo(2000);  // a counter past 2^32 wraps by itself
  stats_.GetPerfStats();
  // 8000000000 less 2^32 is 3705032704, which fits, so one wrap is enough.
  EXPECT_EQ(stats_.SlotCounts(1).transmitted, static_cast<std::uint32_t>(8000000000u));
}

TEST_F(RasStatisticsTest, AConnectionThatIsGoneCountsZeroAndReportsTheFailure) {
  const RasHandle handle = Connect(1000, 1000);
  stats_.BindSlot(1, handle);
  loop_.AdvanceTo(3000);
  ASSERT_EQ(stats_.GetPerfStats(), 0u);
  ASSERT_EQ(stats_.TotalReceived(), 3000u);
  ras_.HangUp(handle);
  loop_.AdvanceTo(5000);
  EXPECT_EQ(stats_.GetPerfStats(), SimRas::kInvalidHandle);
  // The 3000 bytes read before the hang-up are dropped, not kept as a last known value.
  EXPECT_EQ(stats_.TotalReceived(), 0u);

  EXPECT_FALSE(stats_.BindSlot(0, handle));
  EXPECT_FALSE(stats_.BindSlot(RasStatistics::kSlotCount + 1, handle));
}

}  // namespace
}  // namespace dezor
