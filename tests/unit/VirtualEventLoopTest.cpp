/*
 * Checks the timer, task and wait behaviour of an event loop whose clock is moved by the tests
 * instead of by real time. Tests create timers, enable them, then move the clock with AdvanceBy or
 * AdvanceTo; handlers record what ran and at which virtual time, and the record is compared with
 * an exact sequence. Handlers may themselves wait with DelayWithMessages, which pumps other timers
 * one level deeper, or hold the thread with Block, which moves the clock without pumping. A timer
 * runs only after SetEnabled(true) and only while its unique_ptr is held, so each test keeps its
 * timers in local variables.
 */
#include "platform/sim/VirtualEventLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dezor::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each entry is "name@virtual-time".
struct FiringLog {
  std::vector<std::string> entries;
  // Must be set before a recorder runs, because the time is read from it when the tick happens,
  // not when the recorder is made.
  VirtualEventLoop* loop = nullptr;

  // The task copies the name but keeps a pointer to this log, so the log must stay at the same
  // address for as long as a timer can fire.
  EventLoop::Task Recorder(const std::string& name) {
    return [this, name] { entries.push_back(name + "@" + std::to_string(loop->Now())); };
  }
};

class VirtualEventLoopTest : public ::testing::Test {
 protected:
  VirtualEventLoopTest() { log_.loop = &loop_; }

  // The timer comes back disabled. The caller has to enable it and hold on to the pointer, since
  // destroying the timer stops it.
  std::unique_ptr<Timer> Recorded(const std::string& name, std::uint32_t intervalMs) {
    return loop_.CreateTimer(name, intervalMs, log_.Recorder(name));
  }

  VirtualEventLoop loop_;
  FiringLog log_;
};

TEST_F(VirtualEventLoopTest, MainWindowTimersFireExactlyAtTheirIntervals) {
  struct Case {
    const char* name;
    std::uint32_t intervalMs;
  };
  const Case cases[] = {
      {"mainshow", 100},        {"Timer1", 2000},         {"Timer2", 1000},
      {"dialupcheck", 17000},   {"dialupstatus", 1000},   {"rast12", 4000},
      {"statuscheck", 218000},  {"autodialstatus", 20000}, {"datecheck", 900000},
      {"vercheck", 15000},      {"autochangeline", 30000}, {"onechangetime", 15000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loop per case starts at time 0, so the expected times are plain multiples of the
    // interval.
    VirtualEventLoop loop;
    std::vector<std::uint64_t> firedAt;
    auto timer = loop.CreateTimer(c.name, c.intervalMs, [&] { firedAt.push_back(loop.Now()); });
    timer->SetEnabled(true);
    // Stops one millisecond short to prove there is no early tick. For "mainshow" the clock goes
    // to 99, then 100, then 300, giving ticks at 100, 200 and 300.
    loop.AdvanceBy(c.intervalMs - 1);
    EXPECT_THAT(firedAt, IsEmpty());
    loop.AdvanceBy(1);
    loop.AdvanceBy(2ull * c.intervalMs);
    EXPECT_THAT(firedAt, ElementsAre(c.intervalMs, 2ull * c.intervalMs, 3ull * c.intervalMs));
  }
}

// Ties show at 4000, 6000 and 8000. rast12 was created before Timer2 and goes first at 4000 and
// 8000, while dialupcheck was created last and follows Timer2 at 6000.
TEST_F(VirtualEventLoopTest, TimersFireInOrderOfDueTimeAndTiesInCreationOrder) {
  auto rast12 = Recorded("rast12", 4000);
  auto timer2 = Recorded("Timer2", 1000);
  auto dialupcheck = Recorded("dialupcheck", 6000);
  for (Timer* t : {rast12.get(), timer2.get(), dialupcheck.get()}) t->SetEnabled(true);

  loop_.AdvanceBy(8000);

  EXPECT_THAT(log_.entries,
              ElementsAre("Timer2@1000", "Timer2@2000", "Timer2@3000", "rast12@4000",
                          "Timer2@4000", "Timer2@5000", "Timer2@6000", "dialupcheck@6000",
                          "Timer2@7000", "rast12@8000", "Timer2@8000"));
  EXPECT_EQ(loop_.Now(), 8000u);
}

TEST_F(VirtualEventLoopTest, TimersAreCreatedDisabledAndReportTheirState) {
  auto a = Recorded("autodialstatus", 20000);
  auto b = Recorded("vercheck", 15000);
  // Long enough for five periods of the first timer and six of the second, so silence here shows
  // that creating a timer does not start it.
  loop_.AdvanceBy(100000);
  EXPECT_THAT(log_.entries, IsEmpty());
  EXPECT_THAT(loop_.EnabledTimerNames(), IsEmpty());
  EXPECT_EQ(loop_.NextDueTime("vercheck"), std::nullopt);

  b->SetEnabled(true);
  EXPECT_THAT(loop_.EnabledTimerNames(), ElementsAre("vercheck"));
  // The period counts from enabling, not from creation: 100000 + 15000 = 115000.
  EXPECT_EQ(loop_.NextDueTime("vercheck"), 115000u);
  EXPECT_EQ(loop_.FindTimer("autodialstatus"), a.get());
  EXPECT_EQ(loop_.FindTimer("nosuchtimer"), nullptr);
  // The list follows creation order, so index 0 is "autodialstatus" and index 1 is "vercheck",
  // whatever their enabled state.
  const auto timers = loop_.Timers();
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].name, "autodialstatus");
  EXPECT_FALSE(timers[0].enabled);
  EXPECT_EQ(timers[0].intervalMs, 20000u);
  EXPECT_EQ(timers[1].nextDue, 115000u);
}

TEST_F(VirtualEventLoopTest, EnableAndIntervalRules) {
  // Each case acts on a 1000 ms timer enabled at time 0, at time 600, and
  // expects the first tick at `firstTick`.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing and get
    // the timer as an argument.
    void (*act)(Timer&);
    std::optional<std::uint64_t> firstTick;
  };
  const Case cases[] = {
      {"enabling an enabled timer changes nothing", [](Timer& t) { t.SetEnabled(true); }, 1000},
      {"a new interval restarts the period", [](Timer& t) { t.SetInterval(2000); }, 2600},
      {"a shorter interval restarts the period", [](Timer& t) { t.SetInterval(300); }, 900},
      {"the same interval changes nothing", [](Timer& t) { t.SetInterval(1000); }, 1000},
      {"disabling and enabling restarts the period",
       [](Timer& t) {
         t.SetEnabled(false);
         t.SetEnabled(true);
       },
       1600},
      {"disabling stops it", [](Timer& t) { t.SetEnabled(false); }, std::nullopt},
      {"an interval of 0 never fires", [](Timer& t) { t.SetInterval(0); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualEventLoop loop;
    std::vector<std::uint64_t> firedAt;
    auto timer = loop.CreateTimer("autodialstatus", 1000, [&] { firedAt.push_back(loop.Now()); });
    timer->SetEnabled(true);
    loop.AdvanceBy(600);
    c.act(*timer);
    // Ends at 3000, past the latest expected first tick of 2600, and late enough for an
    // undisturbed timer to have fired three times in the cases that expect silence.
    loop.AdvanceBy(2400);
    if (c.firstTick) {
      ASSERT_FALSE(firedAt.empty());
      // Only the first tick is compared, because the number of later ticks depends on the interval
      // each case leaves behind.
      EXPECT_EQ(firedAt.front(), *c.firstTick);
    } else {
      EXPECT_THAT(firedAt, IsEmpty());
    }
  }
}

TEST_F(VirtualEventLoopTest, IntervalOfDisabledTimerAppliesFromEnabling) {
  auto timer = Recorded("autochangeline", 30000);
  loop_.AdvanceBy(5000);
  timer->SetInterval(40000);
  // Waits longer than both the old and the new interval, so a timer started by SetInterval alone
  // would show up. Enabling then happens at 55000, and 55000 + 40000 gives the tick at 95000.
  loop_.AdvanceBy(50000);
  EXPECT_THAT(log_.entries, IsEmpty());
  timer->SetEnabled(true);
  loop_.AdvanceBy(40000);
  EXPECT_THAT(log_.entries, ElementsAre("autochangeline@95000"));
}

TEST_F(VirtualEventLoopTest, DestroyedTimerStopsAndIsForgotten) {
  auto timer = Recorded("rast12", 4000);
  timer->SetEnabled(true);
  loop_.AdvanceBy(4000);
  timer.reset();
  // Five more periods pass, so a loop that still held the destroyed timer would add ticks at 8000,
  // 12000 and so on.
  loop_.AdvanceBy(20000);
  EXPECT_THAT(log_.entries, ElementsAre("rast12@4000"));
  EXPECT_EQ(loop_.FindTimer("rast12"), nullptr);
  EXPECT_THAT(loop_.Timers(), IsEmpty());
}

TEST_F(VirtualEventLoopTest, HandlerMayDestroyItsOwnTimer) {
  std::unique_ptr<Timer> timer;
  std::string seenAfterDestroy;
  const std::string captured = "state the handler still uses";
  // The string is copied into the handler itself, while the timer is captured by reference so that
  // the handler can reset the outer pointer. Reading the copy after the reset works only if the
  // loop keeps the handler alive until it returns.
  timer = loop_.CreateTimer("mainshow", 100, [&, captured] {
    timer.reset();
    seenAfterDestroy = captured;  // the handler object must still be alive here
  });
  timer->SetEnabled(true);
  loop_.AdvanceBy(1000);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(seenAfterDestroy, captured);
}

// The loop is destroyed at the end of the inner block while the timer is still enabled. Its
// setters, getter and destructor must then work without the loop, and the count must stay at the
// single tick from 2000.
TEST_F(VirtualEventLoopTest, TimerMayOutliveItsLoop) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  {
    VirtualEventLoop loop;
    timer = loop.CreateTimer("Timer1", 2000, [&] { ++ticks; });
    timer->SetEnabled(true);
    loop.AdvanceBy(2000);
  }
  timer->SetInterval(100);
  timer->SetEnabled(false);
  EXPECT_EQ(timer->Interval(), 100u);
  timer.reset();
  EXPECT_EQ(ticks, 1);
}

TEST_F(VirtualEventLoopTest, OtherTimersFireInsideAHandlersWait) {
  // A deadline check 17 s after the dial waits 5 s while the 1 s dial watcher
  // keeps ticking; the deadline check then switches itself off.
  std::vector<std::string> events;
  std::unique_ptr<Timer> dialupcheck;
  dialupcheck = loop_.CreateTimer("dialupcheck", 17000, [&] {
    events.push_back("check begins@" + std::to_string(loop_.Now()));
    DelayWithMessages(loop_, 5000);
    events.push_back("check ends@" + std::to_string(loop_.Now()));
    dialupcheck->SetEnabled(false);
  });
  auto dialupstatus = loop_.CreateTimer("dialupstatus", 1000, [&] {
    // Leaves out the ticks before 16000 so that the expected list covers just the moments around
    // the wait.
    if (loop_.Now() >= 16000) {
      events.push_back("status@" + std::to_string(loop_.Now()) + " depth " +
                       std::to_string(loop_.HandlerDepth()));
    }
  });
  dialupcheck->SetEnabled(true);
  dialupstatus->SetEnabled(true);

  // The wait runs from 17000 to 22000. The status tick due exactly at 22000 is not pumped by the
  // wait, so it comes after "check ends" and is back at depth 1.
  loop_.AdvanceBy(25000);

  // At 17000 both fall due; the older timer goes first and the other one's
  // tick runs inside its wait.
  EXPECT_THAT(events, ElementsAre("status@16000 depth 1", "check begins@17000",
                                  "status@17000 depth 2", "status@18000 depth 2",
                                  "status@19000 depth 2", "status@20000 depth 2",
                                  "status@21000 depth 2", "check ends@22000",
                                  "status@22000 depth 1", "status@23000 depth 1",
                                  "status@24000 depth 1", "status@25000 depth 1"));
  EXPECT_THAT(loop_.EnabledTimerNames(), ElementsAre("dialupstatus"));
}

TEST_F(VirtualEventLoopTest, OwnTimerFiresInsideItsHandlersWait) {
  std::vector<std::string> calls;
  auto timer = loop_.CreateTimer("onechangetime", 1000, [&] {
    calls.push_back("enter@" + std::to_string(loop_.Now()) + " depth " +
                    std::to_string(loop_.HandlerDepth()));
    // The entry is pushed before this test, so only the first call waits. It waits from 1000 to
    // 2500, the tick at 2000 enters at depth 2, and the one at 3000 is back at depth 1.
    if (calls.size() == 1) DelayWithMessages(loop_, 1500);
  });
  timer->SetEnabled(true);
  loop_.AdvanceBy(3000);
  EXPECT_THAT(calls, ElementsAre("enter@1000 depth 1", "enter@2000 depth 2",
                                 "enter@3000 depth 1"));
}

TEST_F(VirtualEventLoopTest, AnActivityObserverSeesHandlersAndTheirPumpsAndSleeps) {
  // A 2 s wait at 1000 ms with a 1.5 s timer ticking once inside it: the
  // wait sleeps up to the tick, pumps it, and sleeps out the rest of its 2 s.
  std::vector<std::string> seen;
  // A handler's own begin and end are reported at a depth that already counts that handler. The
  // exact list also shows that AdvanceTo, called outside a handler, reports no pumps or sleeps of
  // its own.
  loop_.SetActivityObserver([&](const LoopActivity& a) {
    const std::string at = " depth " + std::to_string(a.depth) + " @" + std::to_string(a.from);
    switch (a.kind) {
      case LoopActivity::Kind::HandlerBegins:
        seen.push_back("begins " + std::string(a.handler) + at);
        break;
      case LoopActivity::Kind::HandlerEnds:
        seen.push_back("ends " + std::string(a.handler) + at);
        break;
      case LoopActivity::Kind::Pump:
        seen.push_back("pump" + at);
        break;
      case LoopActivity::Kind::Sleep:
        seen.push_back("sleep " + std::to_string(a.maxMs) + at + "-" + std::to_string(a.to));
        break;
    }
  });
  std::unique_ptr<Timer> waiter;
  std::unique_ptr<Timer> ticker;
  waiter = loop_.CreateTimer("waiter", 1000, [&] {
    // Switched off before the wait, because otherwise its own tick at 2000 would re-enter the
    // handler and add entries.
    waiter->SetEnabled(false);
    DelayWithMessages(loop_, 2000);
  });
  ticker = loop_.CreateTimer("ticker", 1500, [&] { ticker->SetEnabled(false); });
  waiter->SetEnabled(true);
  ticker->SetEnabled(true);
  loop_.AdvanceTo(5000);

  // The deadline is 3000. The first sleep may last 2000 but ends at 1500, when the ticker falls
  // due, and the second is limited to the remaining 3000 - 1500 = 1500.
  EXPECT_THAT(seen, ElementsAre("begins timer 'waiter' depth 1 @1000", "pump depth 1 @1000",
                                "sleep 2000 depth 1 @1000-1500", "pump depth 1 @1500",
                                "begins timer 'ticker' depth 2 @1500",
                                "ends timer 'ticker' depth 2 @1500",
                                "sleep 1500 depth 1 @1500-3000",
                                "ends timer 'waiter' depth 1 @3000"));
}

// A tick that is already due but not yet delivered must be dropped when its timer is disabled. In
// the second case the killer starts at 500 and blocks until 1500, so the victim's tick from 1000
// is overdue when it is switched off.
TEST_F(VirtualEventLoopTest, DisablingATimerInsideAnotherHandlerPreventsItsPendingTick) {
  struct Case {
    const char* what;
    std::uint32_t killerInterval;
    std::uint64_t killerBlocksMs;  // the killer holds the thread before disabling
  };
  const Case cases[] = {
      {"both due at once, the killer created first", 1000, 0},
      {"the victim fell due while the killer held the thread", 500, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualEventLoop loop;
    int victimTicks = 0;
    std::unique_ptr<Timer> victim;
    std::unique_ptr<Timer> killer;
    killer = loop.CreateTimer("dialupstatus", c.killerInterval, [&] {
      loop.Block(c.killerBlocksMs);
      victim->SetEnabled(false);
      killer->SetEnabled(false);
    });
    victim = loop.CreateTimer("dialupcheck", 1000, [&] { ++victimTicks; });
    killer->SetEnabled(true);
    victim->SetEnabled(true);
    loop.AdvanceBy(5000);
    EXPECT_EQ(victimTicks, 0);
  }
}

TEST_F(VirtualEventLoopTest, RunawayRecursionFailsLoudlyInsteadOfHanging) {
  // A 1 s timer whose handler waits 5 s without disabling itself re-enters
  // without end, as on Windows. A handler that swallows errors must not hide it.
  struct Case {
    const char* what;
    bool swallowErrors;
  };
  for (const Case c : {Case{"plain handler", false}, Case{"handler swallowing errors", true}}) {
    SCOPED_TRACE(c.what);
    // The second argument limits how deep handlers may nest. Each entry waits 5 s and is
    // re-entered after 1 s, so the limit of 20 is reached after 20 entries.
    VirtualEventLoop loop(0, 20);
    int entries = 0;
    auto timer = loop.CreateTimer("rast12", 1000, [&] {
      ++entries;
      if (!c.swallowErrors) return DelayWithMessages(loop, 5000);
      try {
        DelayWithMessages(loop, 5000);
      } catch (...) {
      }
    });
    timer->SetEnabled(true);
    try {
      loop.AdvanceBy(3600 * 1000);
      ADD_FAILURE() << "no runaway reported";
    } catch (const EventLoopRunaway& e) {
      EXPECT_NE(std::string(e.what()).find("rast12"), std::string::npos) << e.what();
    }
    // The count is the same when the handler catches the exception, so no handler starts once the
    // runaway is detected. AdvanceBy still reports it, and throws again on a later call.
    EXPECT_EQ(entries, 20);
    EXPECT_TRUE(loop.RunawayDetected());
    EXPECT_TRUE(loop.Terminating());
    EXPECT_EQ(loop.HandlerDepth(), 0);
    EXPECT_THROW(loop.AdvanceBy(1000), EventLoopRunaway);
  }
}

TEST_F(VirtualEventLoopTest, PostedTasksRunInOrderBeforeDueTimers) {
  auto timer = Recorded("Timer2", 1000);
  timer->SetEnabled(true);
  loop_.AdvanceBy(999);
  loop_.PostToMainThread([&] {
    log_.entries.push_back("first");
    loop_.PostToMainThread([&] { log_.entries.push_back("posted by first"); });
  });
  loop_.PostToMainThread([&] { log_.entries.push_back("second"); });
  // The nested task is not counted yet, as it is posted only when "first" runs. It then queues
  // behind "second" but still runs before the timer tick.
  EXPECT_EQ(loop_.PendingTaskCount(), 2u);
  loop_.AdvanceBy(1);
  EXPECT_THAT(log_.entries, ElementsAre("first", "second", "posted by first", "Timer2@1000"));
  EXPECT_EQ(loop_.PendingTaskCount(), 0u);
}

TEST_F(VirtualEventLoopTest, TasksPostedFromAnotherThreadRunOnTheLoopInOrder) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnMainThread = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      loop_.PostToMainThread([&, i] {
        order.push_back(i);
        allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
      });
    }
  });
  // Counts finished tasks rather than wake-ups, since one wake-up may find several tasks queued.
  // The tasks run inside ProcessPendingEvents on this thread, so the vector they fill needs no
  // lock.
  while (order.size() < 100) {
    ASSERT_TRUE(loop_.WaitForPostedTask(std::chrono::seconds(30)));
    loop_.ProcessPendingEvents();
  }
  worker.join();
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(allOnMainThread);
}

TEST_F(VirtualEventLoopTest, WaitForEventsStopsAtTheEarlierOfNextTimerAndDeadline) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> timerInterval;
    bool taskPending;
    std::uint64_t expectedNow;
  };
  const Case cases[] = {
      {"no timer: the deadline", std::nullopt, false, 1000},
      {"timer due first", 300, false, 300},
      {"deadline first", 2000, false, 1000},
      {"a pending task: at once", 300, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualEventLoop loop;
    int ticks = 0;
    // Without an interval the timer gets 0 and is also left disabled, so only the deadline of 1000
    // can end the wait.
    auto timer = loop.CreateTimer("Timer1", c.timerInterval.value_or(0), [&] { ++ticks; });
    timer->SetEnabled(c.timerInterval.has_value());
    if (c.taskPending) loop.PostToMainThread([] {});
    loop.WaitForEvents(1000);
    EXPECT_EQ(loop.Now(), c.expectedNow);
    EXPECT_EQ(ticks, 0);  // waiting only moves the clock
  }
}

TEST_F(VirtualEventLoopTest, TerminationEndsAWaitEarlyAndStopsDispatching) {
  auto closer = loop_.CreateTimer("vercheck", 3000, [&] { loop_.Terminate(); });
  auto other = Recorded("Timer2", 1000);
  closer->SetEnabled(true);
  other->SetEnabled(true);
  // Called from the test itself, outside a handler. The closer terminates the loop at 3000, which
  // ends the 10000 ms wait there.
  DelayWithMessages(loop_, 10000);
  EXPECT_EQ(loop_.Now(), 3000u);
  EXPECT_TRUE(loop_.Terminating());
  loop_.PostToMainThread([&] { log_.entries.push_back("task"); });
  // Still moves the clock, from 3000 to 8000, but runs neither the posted task nor the enabled
  // timers.
  loop_.AdvanceBy(5000);
  DelayWithMessages(loop_, 5000);
  // Timer2's tick at 3000 comes after the closer's, which was created first.
  EXPECT_THAT(log_.entries, ElementsAre("Timer2@1000", "Timer2@2000"));
  EXPECT_EQ(loop_.Now(), 8000u);  // the waits after termination returned at once
}

TEST_F(VirtualEventLoopTest, DelayLastsItsFullLengthAcrossTickCountWraparound) {
  VirtualEventLoop loop(0xFFFFF000u);  // 4096 ms before the tick count wraps
  std::vector<std::uint32_t> ticksAt;
  auto timer = loop.CreateTimer("dialupstatus", 1000, [&] { ticksAt.push_back(loop.TickCount()); });
  timer->SetEnabled(true);
  // In 32 bits, start plus 10000 wraps to 5904, which is less than the start value. A wait that
  // simply compared the tick count with that sum would end at once.
  DelayWithMessages(loop, 10000);
  EXPECT_EQ(loop.Now(), 10000u);
  EXPECT_EQ(loop.TickCount(), 10000u - 4096u);
  EXPECT_EQ(ticksAt.size(), 9u);  // the tick at the deadline is left to the caller's pump
  EXPECT_EQ(ticksAt[3], 0xFFFFFFA0u);  // 4000 ms: just before the wrap
  EXPECT_EQ(ticksAt[4], 904u);         // 5000 ms: just after
}

// A zero wait returns without a single pump, so the posted task stays queued and the clock stays
// at 0.
TEST_F(VirtualEventLoopTest, ZeroDelayProcessesNothing) {
  loop_.PostToMainThread([&] { log_.entries.push_back("task"); });
  DelayWithMessages(loop_, 0);
  EXPECT_THAT(log_.entries, IsEmpty());
  EXPECT_EQ(loop_.Now(), 0u);
}

TEST_F(VirtualEventLoopTest, AdvanceLeavesTheClockWhereAWaitingHandlerLeftIt) {
  auto timer = loop_.CreateTimer("datecheck", 1000, [&] {
    // Looks the timer up by name because a variable declared with auto cannot be used inside its
    // own initializer.
    loop_.FindTimer("datecheck")->SetEnabled(false);
    DelayWithMessages(loop_, 5000);
  });
  timer->SetEnabled(true);
  loop_.AdvanceTo(2000);
  // The handler starts at 1000 and waits 5000, ending at 6000. AdvanceTo does not turn the clock
  // back to its target of 2000.
  EXPECT_EQ(loop_.Now(), 6000u);
}

TEST_F(VirtualEventLoopTest, TicksMissedWhileTheThreadWasBlockedMergeIntoOne) {
  // Like a synchronous HTTP request, the blocker holds the thread from 1000 to
  // 3500 without pumping; Timer2's ticks due at 1000, 2000 and 3000 arrive as
  // one at 3500 and its period keeps its phase.
  auto blocker = loop_.CreateTimer("Timer1", 1000, [&] {
    loop_.FindTimer("Timer1")->SetEnabled(false);
    loop_.Block(2500);
  });
  auto ticker = Recorded("Timer2", 1000);
  blocker->SetEnabled(true);
  ticker->SetEnabled(true);
  loop_.AdvanceTo(5000);
  // After the merged tick the next one comes at 4000, not at 3500 + 1000 = 4500.
  EXPECT_THAT(log_.entries, ElementsAre("Timer2@3500", "Timer2@4000", "Timer2@5000"));
}

TEST_F(VirtualEventLoopTest, HandlerHoldingTheThreadLongerThanItsIntervalRunsBackToBack) {
  std::vector<std::uint64_t> firedAt;
  auto timer = loop_.CreateTimer("statuscheck", 500, [&] {
    firedAt.push_back(loop_.Now());
    loop_.Block(1000);
  });
  timer->SetEnabled(true);
  loop_.AdvanceTo(5000);  // returns although the timer is always overdue
  // The handler that starts at 4500 ends at 5500, past the target of 5000, and one overdue tick
  // still runs there. That one ends at 6500, and then AdvanceTo returns.
  EXPECT_THAT(firedAt, ElementsAre(500u, 1500u, 2500u, 3500u, 4500u, 5500u));
}

}  // namespace
}  // namespace dezor::sim
