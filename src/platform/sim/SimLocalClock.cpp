/*
 * Now adds the milliseconds ticked since construction to the start time and splits the sum into
 * calendar fields again, leaving carries over midnight, month ends and leap days to std::chrono.
 */
#include "platform/sim/SimLocalClock.h"

#include <chrono>

namespace dezor::sim {

SimLocalClock::SimLocalClock(const EventLoop& loop, LocalDateTime start)
    : loop_(loop), start_(start), startTick_(loop.TickCount()) {}

LocalDateTime SimLocalClock::Now() {
  using namespace std::chrono;
  const sys_days startDay{year{start_.year} / month{static_cast<unsigned>(start_.month)} /
                          day{static_cast<unsigned>(start_.day)}};
  const milliseconds sinceMidnight = hours{start_.hour} + minutes{start_.minute} +
                                     seconds{start_.second} + milliseconds{start_.millisecond};
  // Started on 28 February 2024 at 23:59:59.500, the clock shows 29 February 00:00:00.500 after
  // 1000 ticks.
  const auto now = startDay + sinceMidnight + milliseconds{loop_.TickCount() - startTick_};
  // Rounding down to the day keeps the remainder between zero and 24 hours, also for dates before
  // 1970.
  const sys_days today = floor<days>(now);
  const year_month_day date{today};
  const hh_mm_ss<milliseconds> time{floor<milliseconds>(now - today)};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

}  // namespace dezor::sim
