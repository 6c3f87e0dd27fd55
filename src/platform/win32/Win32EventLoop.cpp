/*
 * Runs timers and posted tasks on one thread through a hidden message-only window. WM_TIMER leads
 * through WindowProc to OnTimer, which finds the timer by id; a posted task waits in a locked
 * queue until the window's own message makes RunPostedTasks drain it. Exceptions from either are
 * caught in WindowProc and go to the failure handler or are held for RethrowHandlerException. Only
 * the task queue is locked; the timers, the terminating flag and the held exception belong to the
 * thread that created the loop.
 */
#include "platform/win32/Win32EventLoop.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/win32/NestedPumpNotice.h"

namespace dezor::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"DezorEventLoopWindow";
// Sent to the loop's window when tasks wait in the queue.
constexpr UINT kRunTasksMessage = WM_APP + 1;

}  // namespace

// The caller owns the timer while the loop keeps a bare pointer to it, and either may go first. A
// dying timer removes itself from the loop's list; a dying loop clears loop_, after which the
// timer only remembers its settings. A new timer is disabled, so nothing fires until
// SetEnabled(true).
class Win32EventLoop::Win32Timer final : public Timer {
 public:
  Win32Timer(Win32EventLoop* loop, UINT_PTR id, std::string name, std::uint32_t intervalMs,
             Task onTick)
      : loop_(loop),
        id_(id),
        name_(std::move(name)),
        interval_(intervalMs),
        onTick_(std::make_shared<Task>(std::move(onTick))) {}

  ~Win32Timer() override {
    if (!loop_) return;
    if (enabled_) KillTimer(loop_->hwnd_, id_);
    loop_->Unregister(this);
  }

  const std::string& Name() const override { return name_; }
  bool Enabled() const override { return enabled_; }

  void SetEnabled(bool enabled) override {
    // Enabling a running timer again must not reach Arm, which would restart its period and delay
    // the next tick.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Arm();
  }

  std::uint32_t Interval() const override { return interval_; }

  void SetInterval(std::uint32_t intervalMs) override {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    if (enabled_) Arm();
  }

 private:
  friend class Win32EventLoop;

  // SetTimer on an existing id replaces that timer and starts a new period.
  void Arm() {
    if (!loop_) return;
    // An interval of 0 stops the system timer although Enabled() stays true; a later SetInterval
    // with another value starts it again.
    if (enabled_ && interval_ > 0) {
      SetTimer(loop_->hwnd_, id_, interval_, nullptr);
    } else {
      KillTimer(loop_->hwnd_, id_);
    }
  }

  Win32EventLoop* loop_;  // null once the loop is gone
  UINT_PTR id_;
  std::string name_;
  std::uint32_t interval_;
  bool enabled_ = false;
  // Shared so that a handler keeps running when it destroys its own timer.
  std::shared_ptr<Task> onTick_;
};

Win32EventLoop::Win32EventLoop() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &Win32EventLoop::WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kWindowClass;
  // The class stays registered after a loop ends, so a second loop in the same process finds it
  // already there and uses it.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "RegisterClassExW for the event loop window");
  }
  hwnd_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                          this);
  if (!hwnd_) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateWindowExW for the event loop window");
  }
}

Win32EventLoop::~Win32EventLoop() {
  // Timers may outlive the loop, so their link is cut before the window goes. Their destructors
  // then skip KillTimer and Unregister.
  for (Win32Timer* timer : timers_) {
    if (timer->enabled_) KillTimer(hwnd_, timer->id_);
    timer->loop_ = nullptr;
  }
  // Messages sent while the window is being destroyed now find no loop and get the default
  // handling.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK Win32EventLoop::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  // The constructor passes its this pointer as the creation parameter, and this stores it with the
  // window. Messages that come earlier find null and take the default path.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* loop = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (loop && (message == WM_TIMER || message == kRunTasksMessage)) {
    std::exception_ptr failure;
    try {
      if (message == WM_TIMER) {
        loop->OnTimer(static_cast<UINT_PTR>(wParam));
      } else {
        loop->RunPostedTasks();
      }
    } catch (...) {
      failure = std::current_exception();
      // Tasks behind the one that failed still run, at the next dispatch.
      if (message == kRunTasksMessage) PostMessageW(hwnd, kRunTasksMessage, 0, 0);
    }
    if (failure) {
      // Called through a copy, so the handler may replace itself by SetFailureHandler while it
      // runs. Without a handler only the first exception is held until it is rethrown.
      if (const FailureHandler handler = loop->failureHandler_) {
        handler(failure);
      } else if (!loop->handlerException_) {
        loop->handlerException_ = failure;
      }
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::unique_ptr<Timer> Win32EventLoop::CreateTimer(std::string name, std::uint32_t intervalMs,
                                                   Task onTick) {
  auto timer = std::make_unique<Win32Timer>(this, nextTimerId_++, std::move(name), intervalMs,
                                            std::move(onTick));
  timers_.push_back(timer.get());
  return timer;
}

void Win32EventLoop::Unregister(Win32Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

Timer* Win32EventLoop::FindTimer(std::string_view name) {
  // Disabled timers are found too, and of several with the same name the one created first wins.
  // The pointer stays owned by whoever holds the timer.
  for (Win32Timer* timer : timers_) {
    if (timer->name_ == name) return timer;
  }
  return nullptr;
}

void Win32EventLoop::OnTimer(UINT_PTR id) {
  for (Win32Timer* timer : timers_) {
    if (timer->id_ != id) continue;
    // A WM_TIMER already taken from the queue may arrive after its timer was
    // disabled by an earlier message.
    if (!timer->enabled_) return;
    // The handler may destroy this timer or create others, which changes timers_. The local copy
    // keeps the task alive, and the return right after the call avoids using the loop's iterator
    // again.
    const std::shared_ptr<Task> handler = timer->onTick_;
    if (*handler) (*handler)();
    return;
  }
}

void Win32EventLoop::RunPostedTasks() {
  for (;;) {
    // The task leaves the queue before it runs, so one that throws is not run again. It runs
    // without the lock, so it may post further tasks, which this same loop then picks up.
    Task task;
    {
      std::lock_guard<std::mutex> lock(tasksMutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    if (task) task();
  }
}

// Wraps to 0 after about 49.7 days (2^32 ms), so elapsed time should be taken as an unsigned
// difference.
std::uint32_t Win32EventLoop::TickCount() const { return GetTickCount(); }

void Win32EventLoop::ProcessPendingEvents() {
  if (terminating_) return;
  AnnounceNestedPump();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminating_ = true;
      // Peeking removed the quit message, so it is posted again with its exit code. Returning at
      // once, with terminating_ set, keeps this pump from taking it a second time.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    RethrowHandlerException();
    // A handler may have called Terminate; the remaining messages are then left in the queue.
    if (terminating_) return;
  }
}

void Win32EventLoop::WaitForEvents(std::uint32_t maxMs) {
  // MWMO_INPUTAVAILABLE makes the wait return also for input that was already seen but not
  // removed; without it such input could sit there until the time-out.
  MsgWaitForMultipleObjectsEx(0, nullptr, maxMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32EventLoop::PostToMainThread(Task task) {
  {
    // The task is in the queue before its message is posted, so the message cannot arrive first
    // and find nothing.
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  // Each message runs every task that waits, so should the thread's message
  // queue be full, the task runs with the message of the next post.
  PostMessageW(hwnd_, kRunTasksMessage, 0, 0);
}

void Win32EventLoop::Terminate() {
  if (terminating_) return;
  terminating_ = true;
  PostQuitMessage(0);
}

void Win32EventLoop::RethrowHandlerException() {
  if (!handlerException_) return;
  // Cleared before the throw, so each held exception is raised once and the next failure can be
  // stored.
  std::exception_ptr exception = std::exchange(handlerException_, nullptr);
  std::rethrow_exception(exception);
}

}  // namespace dezor::win32
