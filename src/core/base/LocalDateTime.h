#pragma once
// A local date and time, as the computer's clock gives it; the connection's
// names and its start time are taken from it.

namespace dezor {

struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

}  // namespace dezor
