// The quality window's graph laid out in a box, and the window's model, which
// reads the health again every second on the virtual clock from the show step
// to the close, and not before or after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/health/HealthGraph.h"
#include "core/health/HealthTexts.h"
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
  const std::uint32_t revision = model.State().graphRevision;
  b.loop.AdvanceBy(4000);
  model.Refresh();
  EXPECT_EQ(model.State().figures.text, u"Delay 27ms Jitter 0ms Loss 0%");
  EXPECT_EQ(model.State().verdict.text, u"Line: stable");
  EXPECT_EQ(model.State().samples.size(), 3u);
  const std::uint32_t drawn = model.State().graphRevision;
  EXPECT_GT(drawn, revision);
  model.Refresh();  // nothing new: the graph is not drawn again
  EXPECT_EQ(model.State().graphRevision, drawn);
  model.CloseClick();
  EXPECT_TRUE(model.State().closeRequested);
}

constexpr char kRefreshTimer[] = "healthwindow";

class HealthWindowRefreshTest : public ::testing::Test {
 protected:
  HealthWindowRefreshTest() {
    pinger_.Script(u"10.8.0.1", sim::SimPinger::Reply(48));
    health_.Start(u"10.8.0.1");
    b_.loop.AdvanceBy(10000);
    model_.onRefreshed = [this] {
      refreshedAt_.push_back(b_.loop.Now());
      revisions_.push_back(model_.State().graphRevision);
    };
  }

  bool RefreshTimerEnabled() const {
    const std::vector<std::string> enabled = b_.loop.EnabledTimerNames();
    return std::find(enabled.begin(), enabled.end(), kRefreshTimer) != enabled.end();
  }

  test::UiTestBench b_;
  sim::SimPinger pinger_;
  sim::PostedHealthProber prober_{pinger_, b_.loop};
  ConnectionHealth health_{{b_.loop, prober_, b_.tray, b_.diagnostics, b_.localizer}};
  HealthWindowModel model_{b_.context, health_};
  std::vector<std::uint64_t> refreshedAt_;
  std::vector<std::uint32_t> revisions_;  // the graph's at each refresh
};

TEST_F(HealthWindowRefreshTest, RefreshesEverySecondWhileOpenAndNotAfterTheClose) {
  // Created with the model, the timer waits for the show step.
  ASSERT_NE(b_.loop.FindTimer(kRefreshTimer), nullptr);
  EXPECT_EQ(b_.loop.FindTimer(kRefreshTimer)->Interval(), kHealthWindowRefreshMs);
  EXPECT_FALSE(RefreshTimerEnabled());
  // Shown half-way between two echoes, so that no refresh falls on an echo's
  // instant: right after a refresh the window holds the health as it is.
  b_.loop.AdvanceBy(5500);
  EXPECT_TRUE(refreshedAt_.empty());

  const std::uint64_t shownAt = b_.loop.Now();
  model_.FormShow();
  EXPECT_TRUE(RefreshTimerEnabled());
  const Text firstFigures = model_.State().figures.text;
  EXPECT_EQ(firstFigures, u"延迟 43ms 抖动 0ms 丢包 0%");
  const std::size_t shownSamples = model_.State().samples.size();
  b_.loop.AdvanceBy(kHealthWindowRefreshMs - 1);
  EXPECT_TRUE(refreshedAt_.empty());
  b_.loop.AdvanceBy(6001);
  const std::vector<std::uint64_t> everySecond = {shownAt + 1000, shownAt + 2000, shownAt + 3000,
                                                  shownAt + 4000, shownAt + 5000, shownAt + 6000,
                                                  shownAt + 7000};
  EXPECT_EQ(refreshedAt_, everySecond);
  // The echoes of those seconds (one every two) reached the graph as they came.
  EXPECT_EQ(model_.State().samples, health_.Samples().Window());
  EXPECT_EQ(model_.State().samples.size(), shownSamples + 4);
  ASSERT_EQ(revisions_.size(), everySecond.size());
  EXPECT_EQ(revisions_.back() - revisions_.front(), 3u);

  // A line that goes worse shows at the next refresh.
  pinger_.Script(u"10.8.0.1", sim::SimPinger::Reply(148));
  b_.loop.AdvanceBy(60000);
  EXPECT_EQ(model_.State().figures.text, HealthPanelText(b_.localizer, health_.Figures()));
  EXPECT_NE(model_.State().figures.text, firstFigures);

  model_.CloseClick();
  EXPECT_TRUE(model_.State().closeRequested);
  EXPECT_FALSE(RefreshTimerEnabled());
  const std::size_t refreshes = refreshedAt_.size();
  const HealthWindowState closed = model_.State();
  b_.loop.AdvanceBy(10000);
  EXPECT_EQ(refreshedAt_.size(), refreshes);
  // The health went on; the closed window's figures and graph did not.
  EXPECT_NE(health_.Samples().Window(), closed.samples);
  EXPECT_EQ(model_.State().samples, closed.samples);
  EXPECT_EQ(model_.State().graphRevision, closed.graphRevision);
}

TEST_F(HealthWindowRefreshTest, TheTimerGoesWithTheModel) {
  {
    HealthWindowModel shown(b_.context, health_);
    int refreshes = 0;
    shown.onRefreshed = [&refreshes] { ++refreshes; };
    shown.FormShow();
    b_.loop.AdvanceBy(3000);
    EXPECT_EQ(refreshes, 3);
  }
  // Only the fixture's own model's timer is left.
  int left = 0;
  for (const auto& timer : b_.loop.Timers()) left += timer.name == kRefreshTimer ? 1 : 0;
  EXPECT_EQ(left, 1);
  b_.loop.AdvanceBy(3000);
  EXPECT_TRUE(refreshedAt_.empty());
}

}  // namespace
}  // namespace dezor
