#pragma once
// The main window's timers: every one created disabled with its interval; the
// part that owns a timer enables it when needed.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/ports/EventLoop.h"

namespace dezor {

struct TimerEntry {
  std::string_view name;
  std::uint32_t intervalMs;
};

inline constexpr std::array<TimerEntry, 12> kMainWindowTimerTable = {{
    {"mainshow", 100},
    {"Timer1", 2000},
    // Due together, the dial watcher decides before the announcement looks
    // (timers due at once fire in the order they were created).
    {"dialupstatus", 1000},
    {"dialupcheck", 17000},
    {"Timer2", 1000},
    {"rast12", 4000},
    {"statuscheck", 218000},
    {"autodialstatus", 20000},
    {"datecheck", 900000},
    {"vercheck", 15000},
    {"autochangeline", 30000},
    {"onechangetime", 15000},
}};

class MainWindowTimers {
 public:
  using Handlers = std::map<std::string_view, EventLoop::Task>;

  // Creates every timer of the table, disabled; a timer without a handler in
  // `handlers` ticks without effect.
  MainWindowTimers(EventLoop& loop, const Handlers& handlers);

  // The timer of the table named `name`; throws std::out_of_range for others.
  Timer& operator[](std::string_view name) const;

 private:
  std::map<std::string_view, std::unique_ptr<Timer>> timers_;
};

}  // namespace dezor
