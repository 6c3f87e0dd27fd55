#pragma once
// An event loop on a virtual clock, for tests and the demo. Nothing sleeps for
// real: waits move the clock forward to the next due timer or the deadline,
// whichever comes first, and timers fire with the clock set to their due time.
//
// Timers behave like Windows window timers (see EventLoop.h): a timer falls due
// every `interval` ms from the moment it was enabled, whether or not its
// handler has returned, so a handler that waits longer than its own interval
// is entered again inside its wait. On Windows that recursion goes on until
// the stack overflows; here it stops at a depth limit with EventLoopRunaway,
// which also halts the loop so that every pending wait ends at once.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/EventLoop.h"

namespace dezor::sim {

// Handlers nested deeper than the loop's limit: a runaway recursion.
class EventLoopRunaway : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One thing the loop did, as an activity observer is told of it.
struct LoopActivity {
  enum class Kind {
    HandlerBegins,  // a timer's tick or a posted task begins (at `depth`, counting it)
    HandlerEnds,    // and ends
    Pump,           // a waiting handler processes pending events (ProcessPendingEvents)
    Sleep,          // a waiting handler waits for events (WaitForEvents) at most `maxMs`
  };
  Kind kind = Kind::Pump;
  std::string_view handler;  // HandlerBegins and HandlerEnds: "timer 'rast12'", "a posted task"
  int depth = 0;             // handlers running, this one included
  std::uint64_t from = 0;    // virtual time; a Sleep lasts from `from` to `to`
  std::uint64_t to = 0;
  std::uint32_t maxMs = 0;
};

struct TimerSnapshot {
  std::string name;
  bool enabled = false;
  std::uint32_t intervalMs = 0;
  std::optional<std::uint64_t> nextDue;  // virtual time; empty when it will not fire
};

class VirtualEventLoop final : public EventLoop {
 public:
  // Far deeper than the client ever nests handlers legitimately (one level per
  // timer or command waiting inside another), far shallower than a stack.
  static constexpr int kDefaultMaxHandlerDepth = 64;

  // `startTickCount` is what TickCount() reports at virtual time 0; tests of
  // the wraparound start just below 2^32.
  explicit VirtualEventLoop(std::uint32_t startTickCount = 0,
                            int maxHandlerDepth = kDefaultMaxHandlerDepth);
  ~VirtualEventLoop() override;
  VirtualEventLoop(const VirtualEventLoop&) = delete;
  VirtualEventLoop& operator=(const VirtualEventLoop&) = delete;

  // EventLoop
  std::unique_ptr<Timer> CreateTimer(std::string name, std::uint32_t intervalMs,
                                     Task onTick) override;
  Timer* FindTimer(std::string_view name) override;
  std::uint32_t TickCount() const override;
  void ProcessPendingEvents() override;
  void WaitForEvents(std::uint32_t maxMs) override;
  void PostToMainThread(Task task) override;
  bool Terminating() const override;
  void Terminate() override;
  // Ends a Terminate: the next program on the same simulated machine runs on
  // this clock. Tasks the ended program left posted are dropped.
  void Restart();

  // Called at each pump a waiting handler makes (ProcessPendingEvents inside a
  // wait, not the test's own AdvanceTo), before the pump runs anything: a test
  // puts the user's clicks there, where they arrive on Windows. Not entered
  // again from inside itself.
  void SetWaitObserver(std::function<void()> observer) { waitObserver_ = std::move(observer); }
  // Told of every handler's beginning and end and of every pump and sleep a
  // waiting handler makes, as they happen: a test measures from it how long
  // the client waits and how long it holds the thread without pumping.
  void SetActivityObserver(std::function<void(const LoopActivity&)> observer) {
    activityObserver_ = std::move(observer);
  }

  // Virtual milliseconds since the loop was created.
  std::uint64_t Now() const { return now_; }
  // Runs posted tasks and every timer that falls due up to `time`, in order of
  // due time (ties in creation order), then leaves the clock at `time` (or
  // later, when a handler waited past it). Throws EventLoopRunaway after a
  // runaway, also when a handler swallowed the first report.
  void AdvanceTo(std::uint64_t time);
  void AdvanceBy(std::uint64_t ms) { AdvanceTo(now_ + ms); }
  // The main thread is busy for `ms` (a synchronous request, say): the clock
  // moves on and nothing runs; what fell due meanwhile runs at the next pump.
  void Block(std::uint64_t ms) { now_ += ms; }

  // Inspection for tests.
  std::vector<TimerSnapshot> Timers() const;  // live timers in creation order
  std::vector<std::string> EnabledTimerNames() const;
  std::optional<std::uint64_t> NextDueTime(std::string_view name) const;
  int HandlerDepth() const { return depth_; }
  std::size_t PendingTaskCount() const;
  // Blocks for real until another thread has posted a task or the timeout
  // passed; true when a task is waiting. Virtual waits never wait for threads.
  bool WaitForPostedTask(std::chrono::milliseconds timeout);
  bool RunawayDetected() const { return halted_; }

 private:
  class VirtualTimer;
  friend class VirtualTimer;

  void Unregister(VirtualTimer* timer);
  VirtualTimer* EarliestDue() const;  // the enabled timer due first, nullptr when none
  void RunPending();
  bool RunOneTask();
  bool FireOneDueTimer(std::uint64_t dueBy);
  void RunHandler(const std::string& what, const Task& handler);
  [[noreturn]] void ReportRunaway() const;
  void Tell(LoopActivity::Kind kind, std::string_view handler, std::uint64_t from,
            std::uint32_t maxMs = 0) const;

  const std::uint32_t startTickCount_;
  const int maxDepth_;
  std::uint64_t now_ = 0;
  std::vector<VirtualTimer*> timers_;  // creation order
  int depth_ = 0;
  bool terminating_ = false;
  bool halted_ = false;
  std::string runawayReport_;
  std::function<void()> waitObserver_;
  bool observing_ = false;
  std::function<void(const LoopActivity&)> activityObserver_;

  mutable std::mutex tasksMutex_;
  std::condition_variable taskPosted_;
  std::deque<Task> tasks_;
};

}  // namespace dezor::sim
