#include "core/vpn/ConnectionLog.h"

namespace dezor {

namespace {

Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

}  // namespace

void ConnectionLog::SetPhase(ConnectionPhase phase, std::string_view by) {
  if (phase == phase_) return;
  Text line = u"phase ";
  line.append(Ascii(ConnectionPhaseName(phase_)))
      .append(u" -> ")
      .append(Ascii(ConnectionPhaseName(phase)))
      .append(u" (")
      .append(Ascii(by))
      .append(u")");
  phase_ = phase;
  log_.Write(LogLevel::Info, "connection", line);
  if (listener_) listener_(phase);
}

void ConnectionLog::Enter(std::string_view handler) {
  log_.Write(LogLevel::Info, "connection", Ascii(handler));
}

void ConnectionLog::Note(std::string_view handler, TextView what, LogLevel level) {
  Text line = Ascii(handler);
  line.append(u": ").append(what);
  log_.Write(level, "connection", line);
}

}  // namespace dezor
