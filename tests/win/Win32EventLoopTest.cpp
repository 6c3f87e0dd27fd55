/*
 * Exercises the event loop with real Win32 timers, window messages and threads. Each test creates
 * its own loop and drives it by pumping: ProcessPendingEvents handles what is queued,
 * DelayWithMessages pumps for a given time, and PumpUntil repeats short delays until a condition
 * holds. Timer handlers and posted tasks run inside those calls on the test's thread, so the
 * counters they share with the test need no lock. The thread's message queue outlives each loop,
 * so tests that cause a quit message take it out again with TakeQuitMessage.
 */
#include "platform/win32/Win32EventLoop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dezor::win32 {
namespace {

// Real timers take real time; a test that waits longer than this has failed.
constexpr DWORD kPatienceMs = 20000;

// Pumps in short waits until `done` holds; false after kPatienceMs.
bool PumpUntil(EventLoop& loop, const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, or 32 ms.
    if (GetTickCount() - start > kPatienceMs) return false;
    DelayWithMessages(loop, 10);
  }
  return true;
}

// Removes a WM_QUIT left for the application's loop, so that later tests run
// with a clean queue; returns its exit code, or -1 when there was none.
int TakeQuitMessage() {
  MSG msg;
  // The filter leaves other messages in the queue, and the call does not wait for one to arrive.
  if (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
  return -1;
}

TEST(Win32EventLoopTest, TimerTicksRepeatedlyUntilDisabled) {
  Win32EventLoop loop;
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  // The variable is declared first because the handler captures it by reference and uses it to
  // disable its own timer.
  timer = loop.CreateTimer("dialupstatus", 15, [&] {
    if (++ticks == 3) timer->SetEnabled(false);
  });
  EXPECT_FALSE(timer->Enabled());
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil(loop, [&] { return ticks >= 3; }));
  // 150 ms is ten intervals, enough for a timer that was still running to show a fourth tick.
  DelayWithMessages(loop, 150);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(loop.FindTimer("dialupstatus"), timer.get());
}

// Covers three ways to stop a running timer: disabling it, destroying it and setting its interval
// to 0. The 200 ms wait spans about twenty intervals, and destruction must also free the name for
// FindTimer.
TEST(Win32EventLoopTest, DisabledOrDestroyedTimersDoNotTick) {
  Win32EventLoop loop;
  int ticks = 0;
  auto disabled = loop.CreateTimer("rast12", 10, [&] { ++ticks; });
  auto destroyed = loop.CreateTimer("Timer2", 10, [&] { ++ticks; });
  auto zero = loop.CreateTimer("Timer1", 10, [&] { ++ticks; });
  disabled->SetEnabled(true);
  destroyed->SetEnabled(true);
  zero->SetEnabled(true);
  disabled->SetEnabled(false);
  destroyed.reset();
  zero->SetInterval(0);
  DelayWithMessages(loop, 200);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(loop.FindTimer("Timer2"), nullptr);
}

TEST(Win32EventLoopTest, NewIntervalTakesEffectOnARunningTimer) {
  Win32EventLoop loop;
  int ticks = 0;
  // Ten minutes is far beyond kPatienceMs, so a tick in time can only come from the new interval.
  auto timer = loop.CreateTimer("autochangeline", 600000, [&] { ++ticks; });
  timer->SetEnabled(true);
  timer->SetInterval(10);
  EXPECT_EQ(timer->Interval(), 10u);
  EXPECT_TRUE(PumpUntil(loop, [&] { return ticks > 0; }));
}

TEST(Win32EventLoopTest, OtherTimersTickInsideAHandlersWait) {
  Win32EventLoop loop;
  bool inWait = false;
  bool waitDone = false;
  int ticksInsideWait = 0;
  std::unique_ptr<Timer> dialupcheck;
  dialupcheck = loop.CreateTimer("dialupcheck", 30, [&] {
    // Disabled first, so that its own ticks do not re-enter this handler during the wait.
    dialupcheck->SetEnabled(false);
    inWait = true;
    DelayWithMessages(loop, 300);
    inWait = false;
    waitDone = true;
  });
  auto dialupstatus = loop.CreateTimer("dialupstatus", 10, [&] {
    if (inWait) ++ticksInsideWait;
  });
  dialupcheck->SetEnabled(true);
  dialupstatus->SetEnabled(true);
  ASSERT_TRUE(PumpUntil(loop, [&] { return waitDone; }));
  EXPECT_GT(ticksInsideWait, 0);
}

TEST(Win32EventLoopTest, OwnTimerTicksInsideItsHandlersWait) {
  Win32EventLoop loop;
  int depth = 0;
  int deepest = 0;
  int entries = 0;
  std::unique_ptr<Timer> timer;
  timer = loop.CreateTimer("onechangetime", 15, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first entry waits. Later ticks arrive inside that wait, raise depth from 1 to 2 and
    // return at once, so depth never reaches 3. Disabling the timer after the wait ends the outer
    // PumpUntil.
    if (++entries == 1) {
      DelayWithMessages(loop, 300);  // the second tick re-enters the handler here
      timer->SetEnabled(false);
    }
    --depth;
  });
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil(loop, [&] { return !timer->Enabled(); }));
  EXPECT_EQ(deepest, 2);
}

TEST(Win32EventLoopTest, HandlerMayDestroyItsOwnTimer) {
  Win32EventLoop loop;
  std::unique_ptr<Timer> timer;
  const std::string captured = "state the handler uses after the reset";
  std::string seen;
  timer = loop.CreateTimer("mainshow", 10, [&, captured] {
    timer.reset();
    // The string is the handler's own copy, so this read works only if the loop keeps the handler
    // alive until it returns, although its timer is already destroyed.
    seen = captured;
  });
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil(loop, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen, captured);
  // Gives a tick still queued for the destroyed timer the chance to arrive.
  DelayWithMessages(loop, 50);
}

TEST(Win32EventLoopTest, TimerMayOutliveItsLoop) {
  std::unique_ptr<Timer> timer;
  {
    Win32EventLoop loop;
    timer = loop.CreateTimer("vercheck", 10, [] {});
    timer->SetEnabled(true);
  }
  // The loop is gone, so enabling, disabling and destroying the timer must all work without
  // reaching into it.
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  timer.reset();
}

TEST(Win32EventLoopTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  Win32EventLoop loop;
  const DWORD mainThread = GetCurrentThreadId();
  std::vector<int> order;
  std::vector<DWORD> threads;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      loop.PostToMainThread([&, i] {
        order.push_back(i);
        threads.push_back(GetCurrentThreadId());
      });
    }
  });
  const bool allRan = PumpUntil(loop, [&] { return order.size() == 100; });
  // The join comes before the assertion: a failed ASSERT returns from the test, and destroying a
  // thread that is still joinable ends the whole program.
  worker.join();
  ASSERT_TRUE(allRan);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_EQ(threads[i], mainThread);
  }
}

TEST(Win32EventLoopTest, WaitForEventsWakesForAPostedTask) {
  Win32EventLoop loop;
  bool ran = false;
  std::thread worker([&] {
    // The pause lets the main thread enter its wait first, so that the post has to wake it.
    Sleep(50);
    loop.PostToMainThread([&] { ran = true; });
  });
  const DWORD start = GetTickCount();
  loop.WaitForEvents(60000);
  const DWORD waited = GetTickCount() - start;
  worker.join();
  EXPECT_LT(waited, 30000u);
  loop.ProcessPendingEvents();
  EXPECT_TRUE(ran);
}

TEST(Win32EventLoopTest, WmQuitEndsAWaitMarksTerminationAndReachesTheOuterLoop) {
  Win32EventLoop loop;
  std::unique_ptr<Timer> closer;
  closer = loop.CreateTimer("Timer1", 20, [&] {
    closer->SetEnabled(false);
    PostQuitMessage(7);  // as closing the main window does
  });
  closer->SetEnabled(true);
  const DWORD start = GetTickCount();
  // Must end soon after the 20 ms timer posts the quit message; the 30 s bound lies well below the
  // requested minute.
  DelayWithMessages(loop, 60000);
  EXPECT_LT(GetTickCount() - start, 30000u);
  EXPECT_TRUE(loop.Terminating());

  // Once terminating, waits return at once and nothing more is dispatched.
  bool ran = false;
  loop.PostToMainThread([&] { ran = true; });
  DelayWithMessages(loop, 60000);
  loop.ProcessPendingEvents();
  EXPECT_FALSE(ran);

  // The inner pump took the message out of the queue, so it must be put back with its exit code 7
  // unchanged.
  EXPECT_EQ(TakeQuitMessage(), 7);  // posted again for the application's loop
}

TEST(Win32EventLoopTest, TerminatePostsQuitForTheApplicationsLoop) {
  Win32EventLoop loop;
  EXPECT_FALSE(loop.Terminating());
  loop.Terminate();
  EXPECT_TRUE(loop.Terminating());
  EXPECT_EQ(TakeQuitMessage(), 0);
}

// A window of the thread that is not the loop's own.
struct OtherWindow {
  // Static because the window procedure is a plain callback without an object; the test resets it
  // before posting.
  static inline int received = 0;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 7) {
      ++received;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  OtherWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DezorEventLoopTestOtherWindow";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           wc.hInstance, nullptr);
  }
  ~OtherWindow() { DestroyWindow(hwnd); }
  HWND hwnd = nullptr;
};

TEST(Win32EventLoopTest, PumpDispatchesMessagesOfOtherWindowsOfTheThread) {
  Win32EventLoop loop;
  OtherWindow other;
  ASSERT_NE(other.hwnd, nullptr);
  OtherWindow::received = 0;
  // A posted message only lies in the queue, so the count can rise only if the loop's pump
  // dispatches it.
  PostMessageW(other.hwnd, WM_APP + 7, 0, 0);
  loop.ProcessPendingEvents();
  EXPECT_EQ(OtherWindow::received, 1);
}

TEST(Win32EventLoopTest, ExceptionOfAHandlerLeavesThroughThePumpAndTheLoopGoesOn) {
  Win32EventLoop loop;
  bool laterTaskRan = false;
  loop.PostToMainThread([] { throw std::runtime_error("handler failed"); });
  loop.PostToMainThread([&] { laterTaskRan = true; });
  // The exception cuts this pump short; the second task must survive it and run in a later one.
  EXPECT_THROW(loop.ProcessPendingEvents(), std::runtime_error);
  EXPECT_TRUE(PumpUntil(loop, [&] { return laterTaskRan; }));
}

}  // namespace
}  // namespace dezor::win32
