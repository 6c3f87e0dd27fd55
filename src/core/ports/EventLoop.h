#pragma once
// The main thread's event loop: named window timers, posted tasks and the
// pending-message pump that long steps use to keep the window responsive.
//
// Semantics follow Windows window timers: a timer is created disabled; enabling
// an enabled timer changes nothing; changing the interval of an enabled timer
// restarts its period (setting the interval it already has changes nothing); a timer fires `interval` after it was started or last
// fell due, and ticks that fall due while one is still waiting merge into it;
// an interval of 0 never fires. Handlers may wait re-entrantly
// (DelayWithMessages) and any due timer, including their own, fires inside
// that wait. A handler may disable or destroy any timer, its own included.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dezor {

class Timer {
 public:
  virtual ~Timer() = default;  // destroying a timer stops it
  virtual const std::string& Name() const = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual void SetInterval(std::uint32_t intervalMs) = 0;
};

class EventLoop {
 public:
  using Task = std::function<void()>;

  virtual ~EventLoop() = default;

  // A disabled timer; the caller owns it and may keep it past the loop's end
  // (it then never fires). The name identifies it in tests.
  virtual std::unique_ptr<Timer> CreateTimer(std::string name, std::uint32_t intervalMs,
                                             Task onTick) = 0;
  // A live timer by name (the first created when several share it), nullptr when none.
  virtual Timer* FindTimer(std::string_view name) = 0;

  // Milliseconds since an arbitrary start, wrapping like GetTickCount.
  virtual std::uint32_t TickCount() const = 0;

  // Runs what is pending now (posted tasks, due timers, window messages) until
  // nothing is left. Does nothing once the application is terminating.
  virtual void ProcessPendingEvents() = 0;
  // Blocks until something may be pending or `maxMs` have passed.
  virtual void WaitForEvents(std::uint32_t maxMs) = 0;

  // Runs `task` on the main thread soon, after the tasks posted before it;
  // callable from any thread while the loop exists.
  virtual void PostToMainThread(Task task) = 0;

  // Set once the application is closing; waits end early from then on.
  virtual bool Terminating() const = 0;
  // Starts closing the application: waits end and the main message loop stops.
  virtual void Terminate() = 0;
};

// Waits `ms` milliseconds on the main thread while processing pending events,
// so timers and user commands run inside the wait. Ends early when the
// application terminates. Elapsed time is the unsigned difference of tick
// counts, so a wait across the wraparound of the tick count lasts as long as
// any other. Between rounds it sleeps until an event arrives instead of
// spinning.
inline void DelayWithMessages(EventLoop& loop, std::uint32_t ms) {
  const std::uint32_t start = loop.TickCount();
  while (!loop.Terminating() && loop.TickCount() - start < ms) {
    loop.ProcessPendingEvents();
    const std::uint32_t elapsed = loop.TickCount() - start;
    if (elapsed < ms && !loop.Terminating()) loop.WaitForEvents(ms - elapsed);
  }
}

}  // namespace dezor
