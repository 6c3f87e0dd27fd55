/*
 * Assembles a log line from left to right: time stamp, padded level word, area, then the message,
 * which is cut, cleaned and converted to UTF-8 in that order.
 */
#include "core/diagnostics/LogLineFormat.h"

#include <cstdio>

namespace dezor {

namespace {

// Control characters (C0, DEL, C1) and the Unicode line and paragraph
// separators would break a line or hide text in a viewer.
bool BreaksLine(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string_view LogLevelWord(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warning:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

std::string FormatLogLine(const LogTime& time, LogLevel level, std::string_view area,
                          TextView message) {
  // Large enough for any LogTime: seven fields of up to five digits and seven separators take 42
  // characters.
  char stamp[64];
  std::snprintf(stamp, sizeof(stamp), "%04u-%02u-%02u %02u:%02u:%02u.%03u ",
                static_cast<unsigned>(time.year), static_cast<unsigned>(time.month),
                static_cast<unsigned>(time.day), static_cast<unsigned>(time.hour),
                static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second),
                static_cast<unsigned>(time.millisecond));
  std::string line = stamp;
  const std::string_view word = LogLevelWord(level);
  line += word;
  // "INFO" gets two spaces and "ERROR" one, so the area starts in the same column for every level.
  line.append(word.size() < 5 ? 5 - word.size() + 1 : 1, ' ');
  // Works on bytes, so those of 0x80 and above pass unchanged and UTF-8 characters stay whole.
  for (const char c : area) line.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  line += ": ";
  // The cut counts UTF-16 units and may split a surrogate pair; TextToUtf8 then writes U+FFFD for
  // the half that is left.
  Text clean(message.substr(0, kMaxLogMessageUnits));
  if (message.size() > kMaxLogMessageUnits) clean += u"...";
  for (char16_t& c : clean) {
    if (BreaksLine(c)) c = u' ';
  }
  line += TextToUtf8(clean);
  line += "\r\n";
  return line;
}

}  // namespace dezor
