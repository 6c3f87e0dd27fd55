#pragma once
// The computer's local date and time, as the connection's names and its start
// time are taken from it.
#include "core/base/LocalDateTime.h"

namespace dezor {

class LocalClockPort {
 public:
  virtual ~LocalClockPort() = default;
  virtual LocalDateTime Now() = 0;
};

}  // namespace dezor
