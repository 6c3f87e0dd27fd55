// The batch test's producer on its real thread, with a short pace so the tests run
// quickly. Only orderings are checked, never durations; the deadlines only keep a
// broken build from hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/latency/ThreadProducerPacer.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

constexpr std::uint32_t kShortPaceMs = 1;

// Waits for real until the producer has posted a step to the main thread.
bool WaitForStep(sim::VirtualEventLoop& loop) {
  return loop.WaitForPostedTask(std::chrono::seconds(30));
}

// Runs what was posted until `done` or a generous deadline.
bool PumpUntil(sim::VirtualEventLoop& loop, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.WaitForPostedTask(std::chrono::milliseconds(20));
    loop.ProcessPendingEvents();
  }
  return true;
}

TEST(ThreadProducerPacerTest, PostsNoSecondStepWhileTheMainThreadHasNotRunTheFirst) {
  sim::VirtualEventLoop loop;
  ThreadProducerPacer pacer(loop, kShortPaceMs);
  int steps = 0;
  pacer.Start([&] { return ++steps < 3; });
  ASSERT_TRUE(WaitForStep(loop));
  // The main thread stays busy for many paces.
  std::this_thread::sleep_for(std::chrono::milliseconds(100 * kShortPaceMs));
  EXPECT_EQ(loop.PendingTaskCount(), 1u);
  EXPECT_EQ(steps, 0);

  // Once the step has run, the producer goes on until a step returns false.
  loop.ProcessPendingEvents();
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(PumpUntil(loop, [&] { return !pacer.Alive(); }));
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(loop.PendingTaskCount(), 0u);
}

TEST(ThreadProducerPacerTest, AStepPostedBeforeTheStopIsNotRun) {
  sim::VirtualEventLoop loop;
  ThreadProducerPacer pacer(loop, kShortPaceMs);
  int steps = 0;
  pacer.Start([&] {
    ++steps;
    return true;
  });
  ASSERT_TRUE(WaitForStep(loop));
  pacer.Stop();
  EXPECT_TRUE(PumpUntil(loop, [&] { return !pacer.Alive(); }));
  EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace dezor
