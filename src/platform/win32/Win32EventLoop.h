#pragma once
// The main thread's event loop on Windows: a message-only window owns one
// window timer per Timer, receives the tasks posted from other threads, and
// the pending-message pump dispatches the messages of every window of the
// thread, as the application's own message loop does.
#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "core/ports/EventLoop.h"

namespace dezor::win32 {

class Win32EventLoop final : public EventLoop {
 public:
  // Creates the loop's window on the calling thread, which becomes the main
  // thread: timers fire, tasks run and Terminate() must be called there.
  // Throws std::system_error when the window cannot be created.
  Win32EventLoop();
  ~Win32EventLoop() override;
  Win32EventLoop(const Win32EventLoop&) = delete;
  Win32EventLoop& operator=(const Win32EventLoop&) = delete;

  // EventLoop
  std::unique_ptr<Timer> CreateTimer(std::string name, std::uint32_t intervalMs,
                                     Task onTick) override;
  Timer* FindTimer(std::string_view name) override;
  std::uint32_t TickCount() const override;
  // Asks the thread's windows to render (AnnounceNestedPump), then peeks and
  // dispatches messages until the queue is empty. On WM_QUIT it marks the
  // loop as terminating and posts WM_QUIT again, so that the application's
  // message loop ends too.
  void ProcessPendingEvents() override;
  void WaitForEvents(std::uint32_t maxMs) override;
  void PostToMainThread(Task task) override;
  bool Terminating() const override { return terminating_; }
  // Marks the loop as terminating and posts WM_QUIT to the main thread.
  void Terminate() override;

  // An exception that escaped a timer handler or a posted task must not
  // unwind through the system's window procedure. With a failure handler set,
  // it is handed to that handler right there and the loop goes on. Without
  // one it is held: the pump of ProcessPendingEvents rethrows it after the
  // message's dispatch, and the application's message loop calls
  // RethrowHandlerException after each dispatch to do the same.
  using FailureHandler = std::function<void(const std::exception_ptr&)>;
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
  void RethrowHandlerException();

  HWND Window() const { return hwnd_; }

 private:
  class Win32Timer;
  friend class Win32Timer;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void RunPostedTasks();
  void Unregister(Win32Timer* timer);

  HWND hwnd_ = nullptr;
  UINT_PTR nextTimerId_ = 1;  // never reused, so a late WM_TIMER cannot reach a newer timer
  std::vector<Win32Timer*> timers_;
  bool terminating_ = false;
  std::exception_ptr handlerException_;
  FailureHandler failureHandler_;

  std::mutex tasksMutex_;
  std::deque<Task> tasks_;
};

}  // namespace dezor::win32
