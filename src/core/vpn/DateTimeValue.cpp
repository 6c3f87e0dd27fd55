/*
 * Folds separate calendar fields into one number with no time zone conversion, so subtracting two
 * results gives days.
 */
#include "core/vpn/DateTimeValue.h"

#include <chrono>

namespace dezor {

double DateTimeValue(const LocalDateTime& when) {
  using namespace std::chrono;
  constexpr sys_days kEpoch{year{1899} / December / day{30}};
  const sys_days date{year{when.year} / month{static_cast<unsigned>(when.month)} /
                      day{static_cast<unsigned>(when.day)}};
  const double dayMs = 86400000.0;
  const double timeMs = ((when.hour * 60.0 + when.minute) * 60.0 + when.second) * 1000.0 +
                        when.millisecond;
  // For example, 1900-01-01 18:00 gives 2 + 64800000 / 86400000 = 2.75.
  return static_cast<double>((date - kEpoch).count()) + timeMs / dayMs;
}

}  // namespace dezor
