/*
 * Runs timers and posted tasks on a clock that is only a number. AdvanceTo steps from one due time
 * to the next; at each, RunPending drains the task queue and fires the timers due, every one
 * through RunHandler, which counts nesting. A handler that waits moves the clock with
 * WaitForEvents and runs what fell due with ProcessPendingEvents, so handlers can nest. Creators
 * own the timers and the loop lists raw pointers, so each side unlinks itself when it goes. A
 * mutex guards the task queue alone; the clock and timers belong to the main thread.
 */
#include "platform/sim/VirtualEventLoop.h"

#include <algorithm>
#include <utility>

namespace dezor::sim {

class VirtualEventLoop::VirtualTimer final : public Timer {
 public:
  VirtualTimer(VirtualEventLoop* loop, std::string name, std::uint32_t intervalMs, Task onTick)
      : loop_(loop),
        name_(std::move(name)),
        interval_(intervalMs),
        onTick_(std::make_shared<Task>(std::move(onTick))) {}

  ~VirtualTimer() override {
    if (loop_) loop_->Unregister(this);
  }

  const std::string& Name() const override { return name_; }
  bool Enabled() const override { return enabled_; }

  void SetEnabled(bool enabled) override {
    // Enabling a running timer changes nothing, so its phase is kept; only a real switch from off
    // to on starts a full new period.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) due_ = Clock() + interval_;
  }

  std::uint32_t Interval() const override { return interval_; }

  void SetInterval(std::uint32_t intervalMs) override {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    // A new interval restarts the period from now: changed to 200 at time 1000, the timer is next
    // due at 1200.
    if (enabled_) due_ = Clock() + interval_;
  }

 private:
  friend class VirtualEventLoop;

  std::uint64_t Clock() const { return loop_ ? loop_->now_ : 0; }
  // An interval of 0 never fires, which also keeps the division in FireOneDueTimer away from zero.
  bool Scheduled() const { return enabled_ && interval_ > 0 && loop_; }

  VirtualEventLoop* loop_;  // null once the loop is gone
  std::string name_;
  std::uint32_t interval_;
  bool enabled_ = false;
  std::uint64_t due_ = 0;
  // Shared so that a handler keeps running when it destroys its own timer.
  std::shared_ptr<Task> onTick_;
};

VirtualEventLoop::VirtualEventLoop(std::uint32_t startTickCount, int maxHandlerDepth)
    : startTickCount_(startTickCount), maxDepth_(maxHandlerDepth) {}

VirtualEventLoop::~VirtualEventLoop() {
  // Timers may outlive the loop; with a null loop_ their destructors skip Unregister and they
  // count as unscheduled.
  for (VirtualTimer* timer : timers_) timer->loop_ = nullptr;
}

std::unique_ptr<Timer> VirtualEventLoop::CreateTimer(std::string name, std::uint32_t intervalMs,
                                                     Task onTick) {
  auto timer =
      std::make_unique<VirtualTimer>(this, std::move(name), intervalMs, std::move(onTick));
  timers_.push_back(timer.get());
  return timer;
}

void VirtualEventLoop::Unregister(VirtualTimer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

// Names need not be unique; the oldest live timer of that name is returned.
Timer* VirtualEventLoop::FindTimer(std::string_view name) {
  for (VirtualTimer* timer : timers_) {
    if (timer->name_ == name) return timer;
  }
  return nullptr;
}

std::uint32_t VirtualEventLoop::TickCount() const {
  // Wraps at 2^32 as a 32-bit tick count does: a start of 4294967290 at virtual time 10 reports 4.
  return startTickCount_ + static_cast<std::uint32_t>(now_);
}

VirtualEventLoop::VirtualTimer* VirtualEventLoop::EarliestDue() const {
  VirtualTimer* earliest = nullptr;
  for (VirtualTimer* timer : timers_) {  // creation order, so ties go to the older timer
    if (timer->Scheduled() && (!earliest || timer->due_ < earliest->due_)) earliest = timer;
  }
  return earliest;
}

bool VirtualEventLoop::RunOneTask() {
  Task task;
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    if (tasks_.empty()) return false;
    // The task leaves the queue and the lock is released before it runs, so it can post further
    // tasks without a deadlock.
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  RunHandler("a posted task", task);
  return true;
}

bool VirtualEventLoop::FireOneDueTimer(std::uint64_t dueBy) {
  VirtualTimer* timer = EarliestDue();
  if (!timer || timer->due_ > dueBy) return false;
  // The next period counts from this due time, not from the handler's end;
  // periods that have already passed merge into this tick.
  std::uint64_t next = timer->due_ + timer->interval_;
  // Picks the first due time after now on the timer's own grid: interval 100, due at 100, now 350
  // gives 200, then 200 + 2 * 100 = 400.
  if (next <= now_) next += ((now_ - next) / timer->interval_ + 1) * timer->interval_;
  // Set before the handler runs, so a handler that waits inside can be entered again when this
  // next time comes. The handler may destroy the timer, so nothing touches it after RunHandler.
  timer->due_ = next;
  const std::shared_ptr<Task> handler = timer->onTick_;
  RunHandler("timer '" + timer->name_ + "'", *handler);
  return true;
}

void VirtualEventLoop::RunHandler(const std::string& what, const Task& handler) {
  if (depth_ >= maxDepth_) {
    // Set before the throw: Terminating() is then true, and outer waits end even if a handler
    // swallows the exception. With a limit of 64 it is the 65th nested handler that gets here.
    halted_ = true;
    runawayReport_ = "event loop runaway: " + what + " would nest handlers " +
                     std::to_string(depth_ + 1) + " deep at virtual time " +
                     std::to_string(now_) +
                     " ms; a handler waits longer than its timer's interval?";
    ReportRunaway();
  }
  // The guard lowers the depth again when a handler throws, too.
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(depth_);
  Tell(LoopActivity::Kind::HandlerBegins, what, now_);
  if (handler) handler();
  Tell(LoopActivity::Kind::HandlerEnds, what, now_);
}

void VirtualEventLoop::Tell(LoopActivity::Kind kind, std::string_view handler, std::uint64_t from,
                            std::uint32_t maxMs) const {
  // The handler text is a view that may point into a temporary, so an observer that keeps it must
  // copy it. For a sleep the clock has already moved, so from and now_ span it.
  if (activityObserver_) activityObserver_({kind, handler, depth_, from, now_, maxMs});
}

void VirtualEventLoop::ReportRunaway() const { throw EventLoopRunaway(runawayReport_); }

void VirtualEventLoop::ProcessPendingEvents() {
  if (waitObserver_ && !observing_ && !Terminating()) {
    observing_ = true;
    waitObserver_();
    observing_ = false;
  }
  Tell(LoopActivity::Kind::Pump, {}, now_);
  RunPending();
}

void VirtualEventLoop::RunPending() {
  if (halted_) ReportRunaway();
  // Posted tasks come before timers, as posted messages come before WM_TIMER.
  // Timers that fall due while a handler holds the thread wait for the next
  // call, so a handler that blocks longer than its interval cannot keep one
  // call going for ever.
  const std::uint64_t dueBy = now_;
  // Termination is checked after every handler, and new tasks run before the next timer. Tasks
  // left over at a Terminate stay queued.
  while (!Terminating()) {
    if (RunOneTask()) continue;
    if (!FireOneDueTimer(dueBy)) break;
  }
}

// Only moves the clock and runs nothing; the caller pumps afterwards. At 100 with maxMs 50, a
// timer due at 120 ends the wait at 120, while one overdue since 90 leaves the clock at 100.
void VirtualEventLoop::WaitForEvents(std::uint32_t maxMs) {
  if (Terminating() || PendingTaskCount() > 0) return;
  std::uint64_t until = now_ + maxMs;
  if (const VirtualTimer* timer = EarliestDue(); timer && timer->due_ < until) {
    until = timer->due_;
  }
  const std::uint64_t from = now_;
  now_ = std::max(now_, until);
  Tell(LoopActivity::Kind::Sleep, {}, from, maxMs);
}

// With a 50 ms timer enabled at 0, AdvanceTo(120) stops at 50 and 100 to fire it and ends at 120.
// After a Terminate nothing more runs, but the clock still reaches the given time.
void VirtualEventLoop::AdvanceTo(std::uint64_t time) {
  if (halted_) ReportRunaway();
  for (;;) {
    RunPending();
    if (Terminating()) break;
    const VirtualTimer* timer = EarliestDue();
    if (!timer || timer->due_ > time) break;
    now_ = std::max(now_, timer->due_);
  }
  now_ = std::max(now_, time);
  if (halted_) ReportRunaway();
}

void VirtualEventLoop::PostToMainThread(Task task) {
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  taskPosted_.notify_all();
}

bool VirtualEventLoop::Terminating() const { return terminating_ || halted_; }

void VirtualEventLoop::Terminate() { terminating_ = true; }

// Timers, their due times and the clock carry over. A halt after a runaway is not lifted.
void VirtualEventLoop::Restart() {
  tasks_.clear();
  terminating_ = false;
}

std::vector<TimerSnapshot> VirtualEventLoop::Timers() const {
  std::vector<TimerSnapshot> snapshots;
  for (const VirtualTimer* timer : timers_) {
    TimerSnapshot snapshot{timer->name_, timer->enabled_, timer->interval_, std::nullopt};
    if (timer->Scheduled()) snapshot.nextDue = timer->due_;
    snapshots.push_back(std::move(snapshot));
  }
  return snapshots;
}

std::vector<std::string> VirtualEventLoop::EnabledTimerNames() const {
  std::vector<std::string> names;
  for (const VirtualTimer* timer : timers_) {
    if (timer->enabled_) names.push_back(timer->name_);
  }
  return names;
}

std::optional<std::uint64_t> VirtualEventLoop::NextDueTime(std::string_view name) const {
  for (const VirtualTimer* timer : timers_) {
    if (timer->name_ == name) {
      return timer->Scheduled() ? std::optional<std::uint64_t>(timer->due_) : std::nullopt;
    }
  }
  return std::nullopt;
}

std::size_t VirtualEventLoop::PendingTaskCount() const {
  std::lock_guard<std::mutex> lock(tasksMutex_);
  return tasks_.size();
}

bool VirtualEventLoop::WaitForPostedTask(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(tasksMutex_);
  // The predicate covers a task posted before the wait began as well as spurious wakeups. The task
  // is left in the queue.
  return taskPosted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

}  // namespace dezor::sim
