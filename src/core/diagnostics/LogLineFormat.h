#pragma once
// One line of the diagnostics log file, as its adapters write it:
//
//   2026-12-15 22:04:19.123 INFO  login: accepted
//
// local time to the millisecond, the level word padded to five characters,
// the area, a colon and the message, in UTF-8, ended by CR LF. Every line
// break or other control character of the message becomes a space, so each
// event stays on one line and nothing a server sent can forge a line. A
// message longer than kMaxLogMessageUnits is cut there and ends with "...".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/Text.h"
#include "core/ports/LogPort.h"

namespace dezor {

struct LogTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t millisecond = 0;
};

inline constexpr std::size_t kMaxLogMessageUnits = 2000;

// "INFO", "WARN" or "ERROR".
std::string_view LogLevelWord(LogLevel level);

std::string FormatLogLine(const LogTime& time, LogLevel level, std::string_view area,
                          TextView message);

}  // namespace dezor
