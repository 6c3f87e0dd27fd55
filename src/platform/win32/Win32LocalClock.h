/*
 * Answers each Now call with a fresh system reading down to the millisecond, leaving out the
 * weekday that Windows also supplies.
 */
#pragma once
// The computer's local time (GetLocalTime).
#include <windows.h>

#include "core/ports/LocalClockPort.h"

namespace dezor::win32 {

class Win32LocalClock final : public LocalClockPort {
 public:
  LocalDateTime Now() override {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
            now.wMilliseconds};
  }
};

}  // namespace dezor::win32
