/*
 * Builds each line from a handler's name and a text, and writes it to the log port under one area.
 */
#include "core/vpn/ConnectionLog.h"

namespace dezor {

namespace {

// Each byte becomes one UTF-16 unit without decoding, so handler names must be plain ASCII.
Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

}  // namespace

void ConnectionLog::Enter(std::string_view handler) {
  log_.Write(LogLevel::Info, "connection", Ascii(handler));
}

void ConnectionLog::Note(std::string_view handler, TextView what, LogLevel level) {
  Text line = Ascii(handler);
  line.append(u": ").append(what);
  log_.Write(level, "connection", line);
}

void ConnectionLog::Line(TextView line, LogLevel level) { log_.Write(level, "connection", line); }

}  // namespace dezor
