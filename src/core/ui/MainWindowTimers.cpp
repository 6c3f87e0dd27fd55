/*
 * Creates a timer for each row of the table and hands them out by name. Creation follows the table
 * from top to bottom, and that order decides which of two timers due together fires first.
 */
#include "core/ui/MainWindowTimers.h"

#include <stdexcept>

namespace dezor {

MainWindowTimers::MainWindowTimers(EventLoop& loop, const Handlers& handlers) {
  for (const TimerEntry& entry : kMainWindowTimerTable) {
    const auto handler = handlers.find(entry.name);
    EventLoop::Task onTick = handler != handlers.end() ? handler->second : EventLoop::Task([] {});
    // The map keys are views of the table's string literals, which live as long as the program.
    timers_.emplace(entry.name,
                    loop.CreateTimer(std::string(entry.name), entry.intervalMs, std::move(onTick)));
  }
}

Timer& MainWindowTimers::operator[](std::string_view name) const {
  const auto found = timers_.find(name);
  if (found == timers_.end()) throw std::out_of_range("no main window timer " + std::string(name));
  return *found->second;
}

}  // namespace dezor
