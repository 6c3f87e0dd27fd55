// The batch latency test on its real threads (producer thread, worker pool) with
// the scripted pinger: results reach the rows through the main thread's queue.
// No timing is asserted; the deadlines only keep a broken build from hanging.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/PoolSizing.h"
#include "core/latency/ThreadProbePool.h"
#include "core/latency/ThreadProducerPacer.h"
#include "core/lines/LineTree.h"
#include "core/session/Session.h"
#include "platform/sim/SimPinger.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimPinger;

// Runs what other threads post to the main thread until `done` or a generous deadline.
bool PumpUntil(sim::VirtualEventLoop& loop, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.WaitForPostedTask(std::chrono::milliseconds(50));
    loop.ProcessPendingEvents();
  }
  return true;
}

struct MainThreadView : BatchTestView {
  void RowChanged(std::size_t) override {
    ++rowsChanged;
    if (std::this_thread::get_id() != mainThread) ++offMainThread;
  }
  void TreeResorted() override {
    ++resorts;
    if (std::this_thread::get_id() != mainThread) ++offMainThread;
  }
  void SpeedButtonCaptionChanged(const Text&) override {}

  std::thread::id mainThread = std::this_thread::get_id();
  int rowsChanged = 0;
  int resorts = 0;
  int offMainThread = 0;
};

TEST(ThreadedBatchTest, ResultsArriveThroughTheMainThread) {
  Session session;
  ChineseConverter converter;
  Localizer localizer(session, converter);
  sim::VirtualEventLoop loop;
  std::unique_ptr<Timer> timer1 = loop.CreateTimer("Timer1", 2000, nullptr);
  SimPinger pinger;
  LineTree tree;
  std::vector<LineNodeId> answering;
  for (const Text host : {u"10.0.0.1", u"10.0.0.2", u"10.0.0.3", u"10.0.0.4"}) {
    ps record;
    record.ip = host;
    record.delay = u"NA";
    pinger.Script(host, SimPinger::Reply(100));
    answering.push_back(tree.Append(record));
  }
  ps nameless;
  nameless.delay = u"NA";  // no address: it does not resolve
  const LineNodeId unresolved = tree.Append(nameless);

  ThreadProbePool pool(pinger);
  ThreadProducerPacer pacer(loop);
  MainThreadView view;
  BatchLatencyEngine test({localizer, loop, *timer1, tree, pool, pacer, view});
  test.Start();
  const bool allMeasured = PumpUntil(loop, [&] {
    for (const LineTree::Row& row : tree.Rows()) {
      if (row.record.delay == u"NA") return false;
    }
    return view.resorts > 0;  // a pass ended too
  });
  test.Pause();
  ASSERT_TRUE(allMeasured);
  EXPECT_FALSE(test.Running());

  for (const LineNodeId row : answering) EXPECT_EQ(tree.Find(row)->delay, u"90");
  EXPECT_EQ(tree.Find(unresolved)->delay, u"禁ping");
  EXPECT_GE(tree.Find(unresolved)->losttimes, 1);
  EXPECT_GE(view.rowsChanged, 5);
  EXPECT_EQ(view.offMainThread, 0);
  // The producer ends at its next wake-up.
  EXPECT_TRUE(PumpUntil(loop, [&] { return !pacer.Alive(); }));
}

// A pinger whose calls wait until the test opens the gate.
class GatedPinger : public PingerPort {
 public:
  EchoResult Echo(TextView, const EchoSettings&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    return EchoResult{EchoStatus::Reply, 7, 7};
  }
  bool WaitForCallers(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return waiting_ >= count; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

TEST(ThreadProbePoolTest, StartsWithTheMinimumAndQueuesTheRestInOrder) {
  GatedPinger pinger;
  std::atomic<int> delivered{0};
  {
    ThreadProbePool pool(pinger);
    for (LineNodeId row = 1; row <= kMinProbeWorkers + 5; ++row) {
      pool.Submit(ProbeTicket{row, u"host", 1}, [&](const ProbeOutcome& outcome) {
        EXPECT_EQ(outcome.verdict, ProbeVerdict::Reply);
        ++delivered;
      });
    }
    ASSERT_TRUE(pinger.WaitForCallers(static_cast<int>(kMinProbeWorkers)));
    const ProbePoolStats stats = pool.Stats();
    EXPECT_EQ(stats.workers, kMinProbeWorkers);
    EXPECT_EQ(stats.busy, kMinProbeWorkers);
    EXPECT_EQ(stats.queued, 5u);

    const std::vector<ProbeTicket> dropped = pool.DropQueued();
    ASSERT_EQ(dropped.size(), 5u);
    EXPECT_EQ(dropped.front().row, kMinProbeWorkers + 1) << "the first queued waits first";
    pinger.Open();
  }  // the pool waits for its running probes
  EXPECT_EQ(delivered.load(), static_cast<int>(kMinProbeWorkers));
}

}  // namespace
}  // namespace dezor
