// The connected line's health as the main window shows it: probing from the
// moment the connection is up, to the tunnel's server side or the line's
// server, its figures in the status strip and the tray's tool tip; nothing
// probed after any way the connection ends.
#include <gtest/gtest.h>

#include "unit/ConnectionBench.h"

namespace dezor {
namespace {

using test::ConnectionBench;

constexpr char16_t kLineServer[] = u"203.0.113.7";

class MainWindowHealthTest : public ::testing::Test {
 protected:
  // Declared first because b_ and pinger_ are references into it and members are initialised in
  // declaration order.
  ConnectionBench bench_{u"5"};
  test::UiTestBench& b_ = bench_.b;
  sim::SimPinger& pinger_ = bench_.parts.healthPinger;

  // Clicks connect and gives the simulated dial one second of loop time. A failed assertion leaves
  // only this helper, not the calling test.
  void ConnectAndWait() {
    bench_.main.btn_connClick();
    b_.loop.AdvanceBy(1000);
    ASSERT_EQ(bench_.Phase(), ConnectionPhase::Connected);
  }
  const Label& HealthLabel() { return bench_.State().healthlabel; }
};

TEST_F(MainWindowHealthTest, TheConnectedLinesFiguresShowInTheStatusStripAndTheTrayTip) {
  bench_.State().caption = u"Dezor v2.1";
  pinger_.Script(kLineServer, sim::SimPinger::Reply(40));
  EXPECT_TRUE(HealthLabel().text.empty());
  ConnectAndWait();
  b_.loop.AdvanceBy(10000);
  // The healthcheck timer ticks every 2000 ms, so 10000 ms hold five ticks.
  EXPECT_GE(pinger_.CallCount(kLineServer), 5u);
  // The total equals the count for this one address, so no other host was probed.
  EXPECT_EQ(pinger_.CallCount(), pinger_.CallCount(kLineServer));
  // The scripted 40 is shown as 36, so the strip does not simply repeat the raw reply time.
  EXPECT_EQ(HealthLabel().text, u"延迟 36ms 抖动 0ms 丢包 0%");
  EXPECT_EQ(HealthLabel().fontColor, HealthColour(HealthVerdict::Stable));
  EXPECT_EQ(b_.tray.hint, u"Dezor v2.1\r\n延迟 36ms 抖动 0ms 丢包 0%");

  bench_.main.btn_disconnClick();
  EXPECT_TRUE(HealthLabel().text.empty());
  EXPECT_EQ(b_.tray.hint, u"Dezor v2.1");
}

TEST_F(MainWindowHealthTest, TheTunnelsServerSideIsProbedWhereTheSystemReportsOne) {
  // Once the dial reports a server address of its own, the probes go there and the line's server
  // gets none, not even a first one.
  bench_.parts.ras.SetScript({.serverIp = u"10.8.0.1"});
  ConnectAndWait();
  b_.loop.AdvanceBy(4000);
  EXPECT_GE(pinger_.CallCount(u"10.8.0.1"), 2u);
  EXPECT_EQ(pinger_.CallCount(kLineServer), 0u);
}

TEST_F(MainWindowHealthTest, NothingIsProbedWhereTheServiceSettingSwitchesProbingOff) {
  // The bench is already built here, so the setting has to take effect at connect time.
  b_.context.healthProbing = false;
  ConnectAndWait();
  b_.loop.AdvanceBy(10000);
  EXPECT_EQ(pinger_.CallCount(), 0u);
  EXPECT_TRUE(HealthLabel().text.empty());
}

TEST_F(MainWindowHealthTest, NothingIsProbedAfterAnyWayTheConnectionEnds) {
  struct Case {
    const char* name;
    sim::SimRasDialScript script;
    void (*end)(ConnectionBench&);
    std::uint32_t endsWithinMs;  // the drop is found by the drop watcher's tick
  };
  const Case cases[] = {
      {"disconnect", {}, [](ConnectionBench& b) { b.main.btn_disconnClick(); }, 0},
      {"the IP change's disconnect", {}, [](ConnectionBench& b) { b.main.Connection().btn_disconn2Click(); },
       0},
      {"drop", {.dropAfterMs = 3000}, [](ConnectionBench&) {}, 20000},
      {"exit", {}, [](ConnectionBench& b) { b.main.FormClose(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each way of ending gets its own bench, so echoes and timers of one case cannot leak into the
    // next.
    ConnectionBench bench(u"5");
    bench.parts.ras.SetScript(c.script);
    bench.main.btn_connClick();
    bench.b.loop.AdvanceBy(1000);
    ASSERT_EQ(bench.Phase(), ConnectionPhase::Connected);
    bench.b.loop.AdvanceBy(2000);
    EXPECT_TRUE(bench.main.Health().Running());
    c.end(bench);
    // The drop case has an empty end step; this advance is what lets the watcher notice the lost
    // line.
    bench.b.loop.AdvanceBy(c.endsWithinMs);
    EXPECT_NE(bench.Phase(), ConnectionPhase::Connected);
    EXPECT_FALSE(bench.main.Health().Running());
    // The count is taken after the end and must stand still for 30000 ms, which is fifteen
    // healthcheck intervals, so a timer left running would show.
    const std::size_t echoes = bench.parts.healthPinger.CallCount();
    bench.b.loop.AdvanceBy(30000);
    EXPECT_EQ(bench.parts.healthPinger.CallCount(), echoes);
    EXPECT_TRUE(bench.State().healthlabel.text.empty());
  }
}

}  // namespace
}  // namespace dezor
