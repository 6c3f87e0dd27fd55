/*
 * Wraps the callbacks given to timers and posts so that a shared observer runs after each.
 */
#include "win32ui/ObservedEventLoop.h"

namespace dezor::win32ui {

std::unique_ptr<Timer> ObservedEventLoop::CreateTimer(std::string name, std::uint32_t intervalMs,
                                                      Task onTick) {
  return inner_.CreateTimer(std::move(name), intervalMs, Observed(std::move(onTick)));
}

void ObservedEventLoop::PostToMainThread(Task task) {
  inner_.PostToMainThread(Observed(std::move(task)));
}

EventLoop::Task ObservedEventLoop::Observed(Task task) {
  // The wrapper keeps `this`, so this loop must outlive pending callbacks; an empty task still
  // notifies.
  return [this, task = std::move(task)] {
    if (task) task();
    AfterTask();
  };
}

void ObservedEventLoop::AfterTask() const {
  if (afterTask_) afterTask_();
}

}  // namespace dezor::win32ui
