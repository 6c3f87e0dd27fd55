// The batch latency test on the virtual clock: the producer on a 50 ms timer, the
// pool holding each worker for the probe's scripted time, the scripted pinger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/EchoProfiles.h"
#include "core/latency/PoolSizing.h"
#include "core/latency/ProducerWalk.h"
#include "core/lines/LineTree.h"
#include "core/session/Session.h"
#include "platform/sim/SimPinger.h"
#include "platform/sim/TimerProducerPacer.h"
#include "platform/sim/VirtualEventLoop.h"
#include "platform/sim/VirtualProbePool.h"

namespace dezor {
namespace {

using sim::SimPinger;
using ::testing::ElementsAre;

// Collects the engine's reports in arrival order. Rows are recorded by display index, so the same
// number can mean another row after a re-sort.
struct RecordingView : BatchTestView {
  void RowChanged(std::size_t displayIndex) override { changedRows.push_back(displayIndex); }
  void TreeResorted() override { ++resorts; }
  void SpeedButtonCaptionChanged(const Text& caption) override { captions.push_back(caption); }

  std::vector<std::size_t> changedRows;
  int resorts = 0;
  std::vector<Text> captions;
};

// Wires the engine to simulated time, pool and pinger. Members are built in declaration order and
// destroyed in reverse, so the engine, declared last, goes first, while the timer, tree and view
// handed to it in SetUp still exist.
class BatchLatencyEngineTest : public ::testing::Test {
 protected:
  // A line whose address is its name.
  LineNodeId AddLine(const Text& name, std::vector<SimPinger::Answer> answers) {
    ps record;
    record.name = name;
    record.ip = name;
    // NA is the starting text, so a row that still shows it has had no result applied.
    record.delay = u"NA";
    // Several answers are used in order, one for each probe. A lone answer serves repeated probes
    // too, which the tests running more than one pass rely on.
    pinger_.Script(name, std::move(answers));
    return tree_.Append(record);
  }
  LineNodeId AddLine(const Text& name, SimPinger::Answer answer) {
    return AddLine(name, std::vector<SimPinger::Answer>{answer});
  }
  void AddLines(int count, SimPinger::Answer answer) {
    for (int i = 0; i < count; ++i) AddLine(u"line" + Utf8ToText(std::to_string(i)), answer);
  }
  const Text& DelayOf(LineNodeId row) const { return tree_.Find(row)->delay; }
  std::vector<Text> ProbedHosts() const {
    std::vector<Text> hosts;
    for (const SimPinger::Call& call : pinger_.Calls()) hosts.push_back(call.host);
    return hosts;
  }
  bool Timer1Enabled() { return loop_.FindTimer("Timer1")->Enabled(); }

  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
  sim::VirtualEventLoop loop_;
  SimPinger pinger_;
  LineTree tree_;
  sim::VirtualProbePool pool_{loop_, pinger_};
  sim::TimerProducerPacer pacer_{loop_};
  RecordingView view_;
  // The callback looks up test_ when it fires, so the timer can be created before the engine, but
  // test_ must hold an engine at each tick.
  std::unique_ptr<Timer> timer1_ = loop_.CreateTimer("Timer1", 2000, [this] { test_->Timer1Tick(); });
  std::unique_ptr<BatchLatencyEngine> test_;

  void SetUp() override {
    test_ = std::make_unique<BatchLatencyEngine>(
        BatchTestParts{localizer_, loop_, *timer1_, tree_, pool_, pacer_, view_});
  }
};

TEST_F(BatchLatencyEngineTest, StartAndPauseSwitchFlagCaptionTimerAndSort) {
  AddLine(u"a", SimPinger::Reply(10));
  tree_.SetSort({LineTreeColumn::Name, SortDirection::Descending});

  test_->Start();
  EXPECT_TRUE(test_->Running());
  EXPECT_EQ(tree_.Sort(), (LineTreeSortState{LineTreeColumn::Delay, SortDirection::Ascending}));
  EXPECT_EQ(view_.resorts, 0) << "starting selects the sort but does not re-sort";
  EXPECT_TRUE(Timer1Enabled());
  EXPECT_TRUE(pacer_.Alive());

  // 25 ms lies before the first 50 ms step, so no pass has ended and the one re-sort counted below
  // is Pause's own.
  loop_.AdvanceTo(25);
  test_->Pause();
  EXPECT_FALSE(test_->Running());
  EXPECT_FALSE(Timer1Enabled());
  EXPECT_FALSE(pacer_.Alive());
  EXPECT_EQ(view_.resorts, 1);
  EXPECT_THAT(view_.captions, ElementsAre(u"暂停测速", u"批量测速"));
  EXPECT_EQ(test_->SpeedButtonCaption(), u"批量测速");
}

TEST_F(BatchLatencyEngineTest, SpeedButton) {
  struct Case {
    const char* name;
    int language;
    Text lineBox;
    Text caption;
    SpeedButtonResult result;
  };
  const Case cases[] = {
      {"no line", 1, u" \t ", u"批量测速", SpeedButtonResult::FocusLineBox},
      {"start", 1, u"线路1", u"批量测速", SpeedButtonResult::Started},
      {"pause", 1, u"线路1", u"暂停测速", SpeedButtonResult::Paused},
      {"start in English", 2, u"Line 1", u"Bat Speed", SpeedButtonResult::Started},
      {"pause in English", 2, u"Line 1", u"Pause Speed", SpeedButtonResult::Paused},
      // Only the pause caption of the current language pauses.
      {"other language's caption", 2, u"Line 1", u"暂停测速", SpeedButtonResult::Started},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The language is set after the localizer was built, so the captions have to follow the
    // session's current value and not one read at construction.
    session_.UiLanguage = c.language;
    // Each case begins with a stopped test, whatever the previous one left. For the pause cases
    // the test is then started, so that the click has something to stop.
    test_->Pause();
    if (c.result == SpeedButtonResult::Paused) test_->Start();
    EXPECT_EQ(test_->btn_speedClick(c.lineBox, c.caption), c.result);
    EXPECT_EQ(test_->Running(), c.result == SpeedButtonResult::Started);
  }
}

TEST_F(BatchLatencyEngineTest, OneRowPer50MsInDisplayOrderAndAResortAfterEachPass) {
  AddLines(10, SimPinger::Reply(20));
  test_->Start();
  loop_.AdvanceTo(49);
  EXPECT_EQ(pinger_.CallCount(), 0u);
  loop_.AdvanceTo(50);
  EXPECT_THAT(ProbedHosts(), ElementsAre(u"line0"));
  loop_.AdvanceTo(499);
  EXPECT_EQ(pinger_.CallCount(), 9u);
  EXPECT_EQ(view_.resorts, 0);
  loop_.AdvanceTo(500);  // the tenth row ends the pass
  EXPECT_EQ(pinger_.CallCount(), 10u);
  EXPECT_EQ(test_->Stats().passes, 1u);
  EXPECT_EQ(view_.resorts, 1);
  loop_.AdvanceTo(1000);
  EXPECT_EQ(test_->Stats().passes, 2u);
  EXPECT_EQ(pinger_.CallCount(), 20u);
  for (const SimPinger::Call& call : pinger_.Calls()) EXPECT_EQ(call.settings, kBatchEcho);
  for (const LineTree::Row& row : tree_.Rows()) EXPECT_EQ(row.record.delay, u"18");
}

TEST_F(BatchLatencyEngineTest, ResultsShowScaledTimesOrTheFailureLabelAndRepaintTheirRow) {
  // The rows are probed at 50, 100, 150 and 200 in this order. The 1 ms answer therefore arrives
  // at 101, before the 100 ms answer at 150.
  const LineNodeId hundred = AddLine(u"hundred", SimPinger::Reply(100));
  const LineNodeId one = AddLine(u"one", SimPinger::Reply(1));
  const LineNodeId unresolved = AddLine(u"unresolved", SimPinger::Unresolved());
  const LineNodeId silent = AddLine(u"silent", SimPinger::Loss());
  test_->Start();

  loop_.AdvanceTo(101);  // "one" was probed at 100
  // Shown times are nine tenths of the measured ones without the fraction: 1 ms gives 0.9 and
  // shows 0, 100 ms shows 90.
  EXPECT_EQ(DelayOf(one), u"0");
  EXPECT_THAT(view_.changedRows, ElementsAre(1u));
  loop_.AdvanceTo(150);  // "hundred" was probed at 50
  EXPECT_EQ(DelayOf(hundred), u"90");
  EXPECT_THAT(view_.changedRows, ElementsAre(1u, 0u));
  loop_.AdvanceTo(199);
  EXPECT_EQ(DelayOf(unresolved), u"禁ping");
  EXPECT_EQ(tree_.Find(unresolved)->losttimes, 1);
  EXPECT_EQ(DelayOf(silent), u"NA") << "still waiting for its time-out";

  loop_.AdvanceTo(200 + kBatchEcho.timeoutMs);
  EXPECT_EQ(DelayOf(silent), u"禁ping");
  EXPECT_EQ(tree_.Find(silent)->losttimes, 1);
  // One failure per pass for the name that does not resolve.
  EXPECT_EQ(tree_.Find(unresolved)->losttimes, static_cast<int>(test_->Stats().passes));
  EXPECT_EQ(tree_.Find(hundred)->losttimes, 0);
}

TEST_F(BatchLatencyEngineTest, Timer1ResortsEvery2000MsSoResultsMoveRows) {
  // 100 rows make a pass of 5000 ms; the slow first row is measured first.
  AddLine(u"slow", SimPinger::Reply(400));
  // The slow row is answered at 450 and shows 360, while these show 9, so it belongs last once
  // everything is measured.
  AddLines(99, SimPinger::Reply(10));
  test_->Start();
  loop_.AdvanceTo(1999);
  EXPECT_EQ(tree_.At(0).record.name, u"slow") << "results alone move no row";
  loop_.AdvanceTo(2000);
  EXPECT_EQ(view_.resorts, 1);
  // By 2000 the walk has reached 40 of the 100 rows, so line98 is still unmeasured and stays at
  // the very end.
  EXPECT_EQ(tree_.At(tree_.Size() - 1).record.name, u"line98")
      << "unmeasured rows sink below the slow one";
  loop_.AdvanceTo(4000);
  EXPECT_EQ(view_.resorts, 2);
  loop_.AdvanceTo(6000);  // the pass end at 5000, then Timer1 at 6000
  EXPECT_EQ(view_.resorts, 4);
  EXPECT_EQ(tree_.At(tree_.Size() - 1).record.name, u"slow");
}

TEST_F(BatchLatencyEngineTest, PauseDropsQueuedProbesAndLateResultsAndResortsOnce) {
  // Silent lines hold their workers 4000 ms; the eleventh probe has to wait.
  AddLines(15, SimPinger::Loss());
  test_->Start();
  loop_.AdvanceTo(700);  // 14 probes queued: 10 running, 4 waiting
  EXPECT_EQ(pool_.Stats().busy, 10u);
  EXPECT_EQ(pool_.Stats().queued, 4u);
  EXPECT_EQ(view_.resorts, 0);

  test_->Pause();
  EXPECT_EQ(view_.resorts, 1);
  EXPECT_EQ(pool_.Stats().queued, 0u);
  loop_.AdvanceTo(10000);
  EXPECT_EQ(pinger_.CallCount(), 10u) << "dropped probes never run";
  // The ten running probes finish after the pause and count as dropped results. The four taken out
  // of the queue do not add to that number, yet probesOut falls to 0 for both kinds.
  EXPECT_EQ(test_->Stats().resultsDropped, 10u);
  EXPECT_EQ(test_->Stats().probesOut, 0u);
  EXPECT_EQ(view_.resorts, 1) << "no Timer1 and no pass end after the pause";
  for (const LineTree::Row& row : tree_.Rows()) {
    EXPECT_EQ(row.record.delay, u"NA");
    EXPECT_EQ(row.record.losttimes, 0);
  }
  EXPECT_TRUE(view_.changedRows.empty());
}

TEST_F(BatchLatencyEngineTest, ResultsOfAnEarlierStartAreNotApplied) {
  const LineNodeId row = AddLine(u"a", {SimPinger::Reply(300), SimPinger::Reply(100)});
  test_->Start();
  loop_.AdvanceTo(60);  // probed at 50 with the 300 ms answer
  test_->Pause();
  test_->Start();
  // The restart at 60 puts steps at 110, 160 and so on. The row still reads NA because its old
  // probe is out and the steps pass it over; a fresh 100 ms probe at 110 would have shown 90 by
  // 210.
  loop_.AdvanceTo(349);
  EXPECT_EQ(DelayOf(row), u"NA");
  loop_.AdvanceTo(360);  // the old probe came back at 350
  EXPECT_EQ(DelayOf(row), u"NA");
  EXPECT_EQ(test_->Stats().resultsDropped, 1u);
  loop_.AdvanceTo(600);  // the next probe answers in 100 ms
  EXPECT_EQ(DelayOf(row), u"90");
}

TEST_F(BatchLatencyEngineTest, EmptyTreeStillPacesResortsAndToggles) {
  EXPECT_EQ(test_->btn_speedClick(u"上海01", u"批量测速"), SpeedButtonResult::Started);
  loop_.AdvanceTo(1000);
  // With no rows each step is a complete pass: 1000 / 50 gives 20 steps, 20 passes and 20
  // re-sorts, and Timer1 is not due before 2000.
  EXPECT_EQ(test_->Stats().steps, 20u);
  EXPECT_EQ(test_->Stats().passes, 20u);
  EXPECT_EQ(view_.resorts, 20);
  EXPECT_EQ(pinger_.CallCount(), 0u);
  EXPECT_EQ(test_->btn_speedClick(u"上海01", test_->SpeedButtonCaption()), SpeedButtonResult::Paused);
  EXPECT_EQ(view_.resorts, 21);
  EXPECT_EQ(test_->btn_speedClick(u"上海01", test_->SpeedButtonCaption()), SpeedButtonResult::Started);
  loop_.AdvanceBy(50);
  EXPECT_EQ(test_->Stats().steps, 21u);
}

TEST_F(BatchLatencyEngineTest, WorkersStayWithinTenAndFortyAndTheQueueWithinTheRows) {
  constexpr std::size_t kRows = 200;
  AddLines(kRows, SimPinger::Loss());
  test_->Start();
  // Steps offer 20 rows a second, but 40 workers held 4000 ms each finish 10 a second, so rows
  // come up again while their probe is still out. Skipping those rows keeps the queue within the
  // row count.
  for (std::uint64_t t = 1000; t <= 60000; t += 1000) {
    loop_.AdvanceTo(t);
    const ProbePoolStats stats = pool_.Stats();
    ASSERT_LE(stats.busy + stats.queued, kRows) << "at " << t;
    ASSERT_EQ(test_->Stats().probesOut, stats.busy + stats.queued) << "at " << t;
    if (t < kPoolReviewIntervalMs) {
      EXPECT_EQ(stats.workers, kMinProbeWorkers);
    }
  }
  // The loop samples once a second; the pool's own extremes also cover the moments between
  // samples.
  EXPECT_EQ(pool_.PeakWorkers(), kMaxProbeWorkers);
  EXPECT_EQ(pool_.PeakBusy(), kMaxProbeWorkers);
  EXPECT_GE(pool_.FewestWorkers(), kMinProbeWorkers);
  EXPECT_EQ(test_->Stats().steps, 60000u / 50);  // the pace never changes
  // 200 rows at 50 ms make a pass of 10000 ms, so 60000 ms hold 6. A skipped row uses up its step
  // as well.
  EXPECT_EQ(test_->Stats().passes, 6u);
  EXPECT_GT(test_->Stats().rowsSkippedBusy, 0u);

  // Once every line answers again, idle workers go back to the minimum.
  test_->Pause();
  loop_.AdvanceBy(10000);
  EXPECT_EQ(pool_.Stats().workers, kMinProbeWorkers);
}

TEST_F(BatchLatencyEngineTest, ConnectionStopKeepsTheTreeOrder) {
  AddLine(u"slow", SimPinger::Reply(500));
  AddLine(u"fast", SimPinger::Reply(5));
  test_->Start();
  // By 600 both rows are measured, slow showing 450 and fast 4, so the 999 given to the top row
  // would sink it in a re-sort.
  loop_.AdvanceTo(600);
  // A result that the last re-sort has not placed yet: a pause would move it.
  tree_.Find(tree_.At(0).id)->delay = u"999";
  const Text first = tree_.At(0).record.name;
  const int resorts = view_.resorts;

  test_->StopOnConnection();
  EXPECT_EQ(view_.resorts, resorts);
  EXPECT_EQ(tree_.At(0).record.name, first);
  EXPECT_FALSE(test_->Running());
  EXPECT_FALSE(Timer1Enabled());
  EXPECT_EQ(view_.captions.back(), u"批量测速");
  const std::size_t calls = pinger_.CallCount();
  loop_.AdvanceBy(5000);
  EXPECT_EQ(pinger_.CallCount(), calls);
  EXPECT_EQ(tree_.At(0).record.name, first);
}

TEST_F(BatchLatencyEngineTest, TheCloseStepEndsTheTestWhereItStands) {
  const LineNodeId row = AddLine(u"a", SimPinger::Reply(300));
  test_->Start();
  loop_.AdvanceTo(60);
  test_->EndOnExit();
  loop_.AdvanceTo(2500);
  EXPECT_FALSE(pacer_.Alive());
  EXPECT_FALSE(Timer1Enabled());
  EXPECT_EQ(pinger_.CallCount(), 1u);
  EXPECT_EQ(DelayOf(row), u"NA");
}

TEST_F(BatchLatencyEngineTest, AProbeThatFailsLeavesTheRowAndIsRepeatedNextPass) {
  const LineNodeId row = AddLine(u"a", {SimPinger::Throw(), SimPinger::Reply(30)});
  test_->Start();
  // A probe that throws at 50 leaves the text and the loss count alone, unlike Loss or Unresolved.
  // The row must also be free again by the step at 100, or the 30 ms answer would not be there at
  // 130.
  loop_.AdvanceTo(60);
  EXPECT_EQ(DelayOf(row), u"NA");
  EXPECT_EQ(tree_.Find(row)->losttimes, 0);
  loop_.AdvanceTo(130);
  EXPECT_EQ(DelayOf(row), u"27");
}

TEST_F(BatchLatencyEngineTest, StartingAgainWhileRunningStartsNoSecondProducer) {
  AddLines(3, SimPinger::Reply(10));
  test_->Start();
  loop_.AdvanceTo(25);
  test_->Start();
  // A pace restarted at 25 would make 9 steps by 500, at 75 to 475, and a second producer would
  // push the count above 10.
  loop_.AdvanceTo(500);
  EXPECT_EQ(pacer_.Starts(), 1u);
  EXPECT_EQ(test_->Stats().steps, 10u);
}

TEST_F(BatchLatencyEngineTest, ResultsAfterTheTestIsGoneAreIgnored) {
  AddLines(3, SimPinger::Reply(300));
  test_->Start();
  // All three rows have been probed by now, with answers due at 350, 400 and 450. The later
  // advance to 1000 stays short of 2000, where a Timer1 tick would go through the test_ emptied
  // here.
  loop_.AdvanceTo(160);
  test_.reset();
  loop_.AdvanceTo(1000);  // three outcomes arrive for nobody
  for (const LineTree::Row& row : tree_.Rows()) EXPECT_EQ(row.record.delay, u"NA");
}

TEST(ProducerWalkTest, ARowMovedByAResortCarriesTheWalkWithIt) {
  LineTree tree;
  ps a, b, c;
  a.name = u"a";
  a.delay = u"10";
  b.name = u"b";
  b.delay = u"20";
  c.name = u"c";
  c.delay = u"30";
  const LineNodeId idA = tree.Append(a);
  const LineNodeId idB = tree.Append(b);
  tree.Append(c);
  ProducerWalk walk;
  // After this call the walk already stands on the following row, b, which is why moving b moves
  // the walk.
  EXPECT_EQ(walk.Advance(tree).row, idA);
  tree.Find(idB)->delay = u"99";
  tree.Resort();  // a, c, b: the walk stands on b, now the last row
  // c now lies before the walk, so this pass ends without visiting it.
  const ProducerWalk::Step step = walk.Advance(tree);
  EXPECT_EQ(step.row, idB);
  EXPECT_TRUE(step.passEnded);
  EXPECT_EQ(walk.Advance(tree).row, idA) << "the next pass starts at the top";

  // An empty tree yields no row but still ends a pass, which is how the engine comes to re-sort at
  // each step when there are no lines.
  LineTree empty;
  ProducerWalk emptyWalk;
  const ProducerWalk::Step none = emptyWalk.Advance(empty);
  EXPECT_EQ(none.row, std::nullopt);
  EXPECT_TRUE(none.passEnded);
}

}  // namespace
}  // namespace dezor
