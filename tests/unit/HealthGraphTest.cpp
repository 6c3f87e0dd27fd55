// The quality window's graph laid out in a box, and the window's model.
#include <gtest/gtest.h>

#include "core/health/HealthGraph.h"
#include "core/ui/HealthWindowModel.h"
#include "platform/sim/PostedHealthProber.h"
#include "platform/sim/SimPinger.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using Samples = std::deque<HealthSamples::Sample>;

TEST(HealthGraphTest, TheScaleIsTheHighestRoundTripRoundedUpToFiftyAtLeastAHundred) {
  const std::pair<Samples, std::uint32_t> cases[] = {
      {{}, 100u}, {{std::nullopt}, 100u}, {{20, 99}, 100u}, {{101}, 150u}, {{150, 30}, 150u}, {{151}, 200u}};
  for (const auto& [samples, scale] : cases) EXPECT_EQ(HealthGraphScaleMs(samples), scale);
}

TEST(HealthGraphTest, NewestSampleAtTheRightEdgeAndALossBreaksTheLineWithAMark) {
  // A window of 150 samples across 150 pixels: one pixel per sample.
  Samples samples(kHealthWindowSamples, HealthSamples::Sample(50));
  samples[100] = std::nullopt;
  const HealthGraphPlot plot = PlotHealth(samples, 150, 101);
  EXPECT_EQ(plot.scaleMs, 100u);
  ASSERT_EQ(plot.lines.size(), 2u);
  EXPECT_EQ(plot.lines[0].front(), (GraphPoint{0, 50}));
  EXPECT_EQ(plot.lines[0].back(), (GraphPoint{99, 50}));
  EXPECT_EQ(plot.lines[1].front(), (GraphPoint{101, 50}));
  EXPECT_EQ(plot.lines[1].back(), (GraphPoint{149, 50}));
  EXPECT_EQ(plot.lossX, std::vector<int>{100});
  EXPECT_EQ(plot.gridMs, (std::vector<std::uint32_t>{25, 50, 75, 100}));
  EXPECT_EQ(plot.gridY, (std::vector<int>{75, 50, 25, 0}));

  // Two samples so far: they sit at the right, not the left.
  const HealthGraphPlot early = PlotHealth({10, 100}, 150, 101);
  ASSERT_EQ(early.lines.size(), 1u);
  EXPECT_EQ(early.lines[0], (std::vector<GraphPoint>{{148, 90}, {149, 0}}));
}

TEST(HealthWindowModelTest, ShowsTheFiguresVerdictAndGraphOfTheConnectedLineOrNotConnected) {
  test::UiTestBench b;
  sim::SimPinger pinger;
  pinger.Script(u"10.8.0.1", sim::SimPinger::Reply(30));
  sim::PostedHealthProber prober(pinger, b.loop);
  ConnectionHealth health({b.loop, prober, b.tray, b.diagnostics, b.localizer});
  b.session.UiLanguage = 2;
  HealthWindowModel model(b.context, health);
  model.FormShow();
  EXPECT_EQ(model.State().caption, u"Connection quality");
  EXPECT_EQ(model.State().verdict.text, u"Not connected");
  EXPECT_TRUE(model.State().samples.empty());

  health.Start(u"10.8.0.1");
  b.loop.AdvanceBy(4000);
  const std::uint32_t revision = model.State().graphRevision;
  model.Refresh();
  EXPECT_EQ(model.State().figures.text, u"Delay 27ms Jitter 0ms Loss 0%");
  EXPECT_EQ(model.State().verdict.text, u"Line: stable");
  EXPECT_EQ(model.State().samples.size(), 3u);
  EXPECT_GT(model.State().graphRevision, revision);
  model.Refresh();  // nothing new: the graph is not drawn again
  EXPECT_EQ(model.State().graphRevision, revision + 1);
  model.CloseClick();
  EXPECT_TRUE(model.State().closeRequested);
}

}  // namespace
}  // namespace dezor
