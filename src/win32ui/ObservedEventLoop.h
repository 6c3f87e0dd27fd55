#pragma once
// An EventLoop that passes everything to another one and calls an observer
// after each timer tick and posted task it ran. The application gives the
// window models this loop, and the main window re-renders from the observer:
// model state changes in timer handlers and posted tasks reach the screen
// wherever they run, also inside nested message pumps (DelayWithMessages,
// modal dialogs, message boxes), not only in the application's own loop.
#include <functional>

#include "core/ports/EventLoop.h"

namespace dezor::win32ui {

class ObservedEventLoop final : public EventLoop {
 public:
  // `inner` does the work and must outlive this loop and its timers.
  explicit ObservedEventLoop(EventLoop& inner) : inner_(inner) {}
  ObservedEventLoop(const ObservedEventLoop&) = delete;
  ObservedEventLoop& operator=(const ObservedEventLoop&) = delete;

  // Called on the main thread after every tick and task; may be replaced or
  // cleared (empty function) at any time from the main thread.
  void SetAfterTask(std::function<void()> afterTask) { afterTask_ = std::move(afterTask); }

  // EventLoop
  std::unique_ptr<Timer> CreateTimer(std::string name, std::uint32_t intervalMs,
                                     Task onTick) override;
  Timer* FindTimer(std::string_view name) override { return inner_.FindTimer(name); }
  std::uint32_t TickCount() const override { return inner_.TickCount(); }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
  void WaitForEvents(std::uint32_t maxMs) override { inner_.WaitForEvents(maxMs); }
  void PostToMainThread(Task task) override;
  bool Terminating() const override { return inner_.Terminating(); }
  void Terminate() override { inner_.Terminate(); }

 private:
  Task Observed(Task task);
  void AfterTask() const;

  EventLoop& inner_;
  std::function<void()> afterTask_;
};

}  // namespace dezor::win32ui
