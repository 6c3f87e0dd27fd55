#pragma once
// A local date and time as the session keeps points in time: days since
// 1899-12-30, the time of day as the fraction.
#include "core/base/LocalDateTime.h"

namespace dezor {

double DateTimeValue(const LocalDateTime& when);

}  // namespace dezor
