#include <gtest/gtest.h>

#include "core/settings/ServiceProfileOverrides.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimulatedMachine.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

// The program's own loop here is a virtual one too; the machine keeps its
// clock in step with it as it does with the real one.
TEST(SimulatedMachineTest, DialsConnectAfterAMomentAndDropWhenTheSettingSaysSo) {
  sim::VirtualEventLoop programLoop;
  programLoop.AdvanceBy(12345);  // the machine starts later than the loop
  sim::SimulatedMachine machine(programLoop, 5);
  ASSERT_EQ(machine.Ras().SetEntryProperties(u"entry", {}), 0u);
  RasHandle handle = 0;
  std::vector<std::uint32_t> states;
  ASSERT_EQ(machine.Ras().Dial(u"entry", {}, handle,
                               [&](RasHandle, const RasDialEvent& event) {
                                 states.push_back(event.state);
                               }),
            0u);
  programLoop.AdvanceBy(1000);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), kRasStateConnected);
  EXPECT_EQ(machine.Ras().GetConnectStatus(handle).state, kRasStateConnected);
  // Traffic flows while the connection is up (it came up at 800 ms) and stops with it.
  programLoop.AdvanceBy(1800);
  RasByteCounts counts;
  ASSERT_EQ(machine.Ras().GetStatistics(handle, counts), 0u);
  EXPECT_EQ(counts.transmitted, 2u * sim::SimulatedMachine::kSentBytesPerSecond);
  EXPECT_EQ(counts.received, 2u * sim::SimulatedMachine::kReceivedBytesPerSecond);
  programLoop.AdvanceBy(3200);
  EXPECT_NE(machine.Ras().GetConnectStatus(handle).state, kRasStateConnected);
}

TEST(SimulatedMachineTest, TheDropSettingIsAMachineDword) {
  struct Case {
    std::optional<sim::SimValue> value;
    std::uint32_t seconds;
  };
  const Case cases[] = {{std::nullopt, 0},
                        {sim::SimValue(std::uint32_t{30}), 30},
                        {sim::SimValue(Text(u"30")), 0}};
  for (const Case& c : cases) {
    sim::SimRegistry registry;
    SettingsKeys keys;
    if (c.value) registry.Set(ServiceSettingsKey(keys), kSimulatedDropSecondsValue, *c.value);
    EXPECT_EQ(SimulatedDropSeconds(registry, keys), c.seconds);
  }
}

}  // namespace
}  // namespace dezor
