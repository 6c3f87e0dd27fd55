// The health of the line in use: the figures over a series of echoes, the
// verdict at each threshold, and the monitor on the virtual clock (its echoes,
// its verdict changes with the one balloon, its stop and fresh start).
#include <gtest/gtest.h>

#include <deque>

#include "core/health/ConnectionHealth.h"
#include "core/health/HealthTexts.h"
#include "core/health/ThreadHealthProber.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/PostedHealthProber.h"
#include "platform/sim/SimPinger.h"
#include "platform/sim/VirtualEventLoop.h"
#include "support/UiFakes.h"

namespace dezor {
namespace {

using Sample = HealthSamples::Sample;
// An empty sample is an echo that got no reply; a value is its round trip in milliseconds.
constexpr Sample kLost = std::nullopt;

// Feeds the series oldest first into a fresh window. The order matters because jitter compares
// neighbouring samples, while median and loss would come out the same in any order.
HealthFigures FiguresOf(std::initializer_list<Sample> series) {
  HealthSamples samples;
  for (const Sample& sample : series) samples.Add(sample);
  return samples.Figures();
}

TEST(HealthFiguresTest, MedianJitterAndLossOverASeries) {
  struct Case {
    const char* name;
    std::initializer_list<Sample> series;
    std::optional<std::uint32_t> median;
    std::optional<std::uint32_t> jitter;
    int loss;
  };
  // Jitter is the mean gap between adjacent replies: 10, 40, 20 gives (30 + 20) / 2 = 25. A loss
  // breaks the chain, so 10, lost, 30, 34 leaves only the pair 30 and 34, hence 4. With no
  // adjacent pair jitter is empty, not 0, and with no reply the median is empty too. Loss rounds
  // to the nearest percent: 33.3 becomes 33, 66.7 becomes 67.
  const Case cases[] = {
      {"nothing yet", {}, std::nullopt, std::nullopt, 0},
      {"steady", {30, 30, 30}, 30, 0, 0},
      {"odd count", {10, 40, 20}, 20, 25, 0},  // |40-10|, |20-40|
      {"even count takes the lower middle", {10, 20, 30, 40}, 20, 10, 0},
      {"a loss splits the pairs", {10, kLost, 30, 34}, 30, 4, 25},
      {"only losses", {kLost, kLost, kLost}, std::nullopt, std::nullopt, 100},
      {"one in three lost", {20, kLost, 20}, 20, std::nullopt, 33},
      {"two in three lost rounds up", {kLost, 20, kLost}, 20, std::nullopt, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HealthFigures figures = FiguresOf(c.series);
    // Lost echoes count as samples too; the loss percentage is taken over this number.
    EXPECT_EQ(figures.samples, c.series.size());
    EXPECT_EQ(figures.medianMs, c.median);
    EXPECT_EQ(figures.jitterMs, c.jitter);
    EXPECT_EQ(figures.lossPercent, c.loss);
  }
}

TEST(HealthFiguresTest, TheWindowKeepsFiveMinutesAndTheFirstMinuteStays) {
  HealthSamples samples;
  // At one echo every 2 s a minute is 30 samples, so 29 must not yet give a first-minute median.
  // The 30th completes it even though it is a loss, and the median comes from the 29 replies.
  for (int i = 0; i < 29; ++i) samples.Add(20);
  EXPECT_FALSE(samples.FirstMinuteMedianMs());
  samples.Add(kLost);
  EXPECT_EQ(samples.FirstMinuteMedianMs(), 20u);
  // Another 150 samples push all of the first 30 out. The window's median moves to 80, but the
  // first-minute median must stay 20, since later medians are judged against it.
  for (int i = 0; i < 150; ++i) samples.Add(80);
  EXPECT_EQ(samples.Window().size(), kHealthWindowSamples);
  EXPECT_EQ(samples.Figures().medianMs, 80u);
  EXPECT_EQ(samples.Figures().lossPercent, 0);  // the loss left the window
  EXPECT_EQ(samples.FirstMinuteMedianMs(), 20u);
  // Clearing drops the first-minute median along with the window, so a later connection isn't
  // measured against an earlier one.
  samples.Clear();
  EXPECT_FALSE(samples.FirstMinuteMedianMs());
  EXPECT_TRUE(samples.Window().empty());
}

TEST(HealthVerdictTest, EachThresholdDecides) {
  auto figures = [](std::size_t samples, std::optional<std::uint32_t> median,
                    std::optional<std::uint32_t> jitter, int loss) {
    return HealthFigures{samples, median, jitter, loss};
  };
  // The silence is passed in as milliseconds, so the judgement needs no clock and each limit can
  // be tested exactly.
  struct Case {
    const char* name;
    HealthFigures figures;
    std::optional<std::uint32_t> firstMinute;
    std::uint32_t silentMs;
    HealthVerdict verdict;
  };
  // Most cases come in pairs on either side of a limit, with the other inputs kept harmless.
  // Silence outranks loss: at 80 % loss, 9999 ms is still unstable but 10000 ms is no signal. One
  // loss in 9 samples is already 11 %, so loss isn't judged on so few. A raised median needs both
  // a doubling and a real rise: 1 to 2 ms passes as stable, 2 to 22 ms doesn't.
  const Case cases[] = {
      {"no reply yet", figures(2, std::nullopt, std::nullopt, 100), std::nullopt, 4000,
       HealthVerdict::Measuring},
      {"silent just under 10 s", figures(12, 30, 0, 80), std::nullopt, 9999, HealthVerdict::Unstable},
      {"silent 10 s", figures(12, 30, 0, 80), std::nullopt, 10000, HealthVerdict::NoSignal},
      {"steady", figures(40, 30, 2, 0), 30, 0, HealthVerdict::Stable},
      {"loss 4 %", figures(100, 30, 2, 4), 30, 0, HealthVerdict::Stable},
      {"loss 5 %", figures(100, 30, 2, 5), 30, 0, HealthVerdict::Unstable},
      {"a first loss is no verdict", figures(9, 30, 2, 11), std::nullopt, 0, HealthVerdict::Stable},
      {"jitter 29 ms", figures(40, 30, 29, 0), 30, 0, HealthVerdict::Stable},
      {"jitter 30 ms", figures(40, 30, 30, 0), 30, 0, HealthVerdict::Unstable},
      {"median under twice the first minute's", figures(40, 59, 2, 0), 30, 0, HealthVerdict::Stable},
      {"median twice the first minute's", figures(40, 60, 2, 0), 30, 0, HealthVerdict::Unstable},
      {"doubled on a near line, 1 ms up", figures(40, 2, 0, 0), 1, 0, HealthVerdict::Stable},
      {"doubled and 20 ms up", figures(40, 22, 0, 0), 2, 0, HealthVerdict::Unstable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JudgeHealth(c.figures, c.firstMinute, c.silentMs), c.verdict);
  }
}

TEST(HealthTextsTest, PanelShowsTheBatchTestsDelayInEachLanguage) {
  Session session;
  ChineseConverter converter;
  Localizer localizer(session, converter);
  const HealthFigures figures{10, 30, 2, 0};  // 30 ms shows as 27, as in the batch test
  const std::pair<int, Text> cases[] = {{1, u"延迟 27ms 抖动 2ms 丢包 0%"},
                                        {2, u"Delay 27ms Jitter 2ms Loss 0%"},
                                        {3, u"延遲 27ms 抖動 2ms 丟包 0%"}};
  // One localizer serves all three languages; it follows the session's setting at the time of the
  // call.
  for (const auto& [language, text] : cases) {
    session.UiLanguage = language;
    EXPECT_EQ(HealthPanelText(localizer, figures), text);
  }
  session.UiLanguage = 2;
  // Default figures hold no median, so the panel shows the waiting text instead of zeros.
  EXPECT_EQ(HealthPanelText(localizer, HealthFigures{}), u"Checking connection quality");
}

// Members are built in declaration order and destroyed in reverse. The monitor comes last because
// its constructor takes the loop, prober, tray, log and localizer declared above it.
class ConnectionHealthTest : public ::testing::Test {
 protected:
  static constexpr char16_t kServer[] = u"10.8.0.1";
  sim::VirtualEventLoop loop_;
  sim::SimPinger pinger_;
  sim::PostedHealthProber prober_{pinger_, loop_};
  test::CallLog calls_;
  test::RecordingTray tray_{calls_};
  sim::MemoryLog log_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
  ConnectionHealth health_{{loop_, prober_, tray_, log_, localizer_}};

  // Moves virtual time on from the present moment, so minutes of echoes run without real waiting.
  void RunFor(std::uint64_t ms) { loop_.AdvanceTo(loop_.Now() + ms); }
  // Keeps only the monitor's own log area, in written order, so tests can index the lines.
  std::vector<Text> HealthLog() const {
    std::vector<Text> lines;
    for (const auto& line : log_.Lines()) {
      if (line.area == "health") lines.push_back(line.message);
    }
    return lines;
  }
};

TEST_F(ConnectionHealthTest, EchoesEveryTwoSecondsAndJudgesEachVerdictChangeOnce) {
  pinger_.Script(kServer, sim::SimPinger::Reply(30));
  int changes = 0;
  health_.onChanged = [&] { ++changes; };
  health_.Start(kServer);
  RunFor(20000);
  EXPECT_EQ(pinger_.CallCount(kServer), 11u);  // at once, then every 2 s
  EXPECT_EQ(health_.Figures().samples, 11u);
  EXPECT_EQ(health_.Verdict(), HealthVerdict::Stable);
  // A lower bound, since a notification may come for more than a new sample.
  EXPECT_GE(changes, 11);

  // The line goes silent: 10 s without a reply, one balloon.
  pinger_.Script(kServer, sim::SimPinger::Loss());
  // The last reply came at 20 s, so at 29 s the silence is 9 s, still short of the limit; the next
  // 2 s cross it.
  RunFor(9000);
  EXPECT_NE(health_.Verdict(), HealthVerdict::NoSignal);
  RunFor(2000);
  EXPECT_EQ(health_.Verdict(), HealthVerdict::NoSignal);
  // Twenty more silent seconds must not raise a second balloon, because the verdict no longer
  // changes.
  RunFor(20000);
  ASSERT_EQ(tray_.balloons.size(), 1u);
  EXPECT_EQ(tray_.balloons[0].title, u"连接质量");

  // Back, with the losses of the silence still in the window.
  pinger_.Script(kServer, sim::SimPinger::Reply(30));
  RunFor(2000);
  EXPECT_EQ(health_.Verdict(), HealthVerdict::Unstable);
  EXPECT_EQ(tray_.balloons.size(), 1u);
  const std::vector<Text> lines = HealthLog();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], u"probing 10.8.0.1 every 2 s");
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the line open.
  EXPECT_EQ(lines[1].rfind(u"verdict measuring -> stable: median 30 ms", 0), 0u);
  EXPECT_EQ(lines[2].rfind(u"verdict stable -> unstable", 0), 0u);  // the losses before the silence
  EXPECT_EQ(lines[3].rfind(u"verdict unstable -> no signal", 0), 0u);
}

TEST_F(ConnectionHealthTest, AMinuteOfEchoesWritesTheFiguresToTheLog) {
  pinger_.Script(kServer, sim::SimPinger::Reply(40));
  health_.Start(kServer);
  RunFor(58000);  // 30 echoes: at 0 s and up to 58 s
  const std::vector<Text> lines = HealthLog();
  ASSERT_FALSE(lines.empty());
  // The summary is due with the 30th sample, so it is the newest line, after the verdict change.
  EXPECT_EQ(lines.back(), u"last 5 minutes: median 40 ms, jitter 0 ms, loss 0 % of 30 samples");
}

TEST_F(ConnectionHealthTest, StopEndsTheEchoesAndALateResultIsIgnoredAfterAFreshStart) {
  pinger_.Script(kServer, sim::SimPinger::Reply(30));
  health_.Start(kServer);
  RunFor(6000);
  // From here results are kept in the prober's held list instead of being delivered.
  prober_.holdBack = true;
  RunFor(2000);  // one echo in flight
  ASSERT_EQ(prober_.held.size(), 1u);
  health_.Stop();
  // Counted after the stop, so any later echo would show as a difference.
  const std::size_t echoes = pinger_.CallCount();
  RunFor(10000);
  EXPECT_EQ(pinger_.CallCount(), echoes);
  EXPECT_FALSE(health_.Running());

  // A new connection: fresh figures; the old echo's late result counts for nothing.
  prober_.holdBack = false;
  // The new line answers in 90 ms, the old one in 30, so a stale result would show: two samples,
  // with the lower middle 30 as median.
  pinger_.Script(u"10.8.0.2", sim::SimPinger::Reply(90));
  health_.Start(u"10.8.0.2");
  auto [late, result] = prober_.held.front();
  // Delivered only after the new start, when the monitor is running again, so a mere check for
  // running would let it through.
  late(result);
  // Long enough for the first echo's result, well short of the second echo at 2 s.
  RunFor(100);
  EXPECT_EQ(health_.Figures().samples, 1u);
  EXPECT_EQ(health_.Figures().medianMs, 90u);
}

TEST(ThreadHealthProberTest, EchoesOnItsWorkerAndPostsTheResultToTheMainThread) {
  sim::VirtualEventLoop loop;
  sim::SimPinger pinger;
  pinger.Script(u"10.8.0.1", sim::SimPinger::Reply(12));
  ThreadHealthProber prober(pinger, loop);
  // Filled by the callback while the loop below processes its posted tasks, on the test's own
  // thread.
  std::optional<EchoResult> got;
  prober.Send(u"10.8.0.1", [&](const EchoResult& result) { got = result; });
  // The worker's post wakes the wait; 10 s is only the bound of a hung worker.
  for (int round = 0; round < 200 && !got; ++round) {
    loop.WaitForPostedTask(std::chrono::milliseconds(50));
    loop.ProcessPendingEvents();
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, EchoStatus::Reply);
  EXPECT_EQ(got->roundTripMs, 12u);
  // The worker must pass the health echo's own settings on to the pinger.
  EXPECT_EQ(pinger.Calls().front().settings, kHealthEcho);
}

}  // namespace
}  // namespace dezor
