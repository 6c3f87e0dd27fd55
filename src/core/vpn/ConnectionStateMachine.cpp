#include "core/vpn/ConnectionStateMachine.h"

#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

namespace {

Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

}  // namespace

bool ConnectionStateMachine::Allowed(ConnectionPhase from, ConnectionPhase to) {
  using enum ConnectionPhase;
  if (from == to) return true;
  // A connect sequence may start from any phase (Enter works while dialling,
  // while connected and inside any wait), and so may a teardown (the
  // disconnect button, a watcher, the close step).
  if (to == Preparing || to == Disconnecting) return true;
  switch (from) {
    case Idle:
      return to == Redialing;  // a drop found after an earlier clean-up
    case Disconnecting:
      return to == Idle;
    case Preparing:
      return to == Dialing || to == Idle;  // the dial started, or could not start
    case Dialing:
      return to == Connected;
    case Redialing:
      return to == Idle;  // the redial did not start a dial
    case Connected:
      return false;
  }
  return false;
}

bool ConnectionStateMachine::Transition(ConnectionPhase to, std::string_view cause) {
  if (to == phase_) return true;
  Text line = u"phase ";
  line.append(Ascii(ConnectionPhaseName(phase_)))
      .append(u" -> ")
      .append(Ascii(ConnectionPhaseName(to)))
      .append(u" (")
      .append(Ascii(cause))
      .append(u")");
  if (!Allowed(phase_, to)) {
    ++refused_;
    log_.Line(u"refused: " + line, LogLevel::Error);
    return false;
  }
  phase_ = to;
  log_.Line(line);
  for (const auto& listener : listeners_) listener(to);
  return true;
}

AttemptTicket ConnectionStateMachine::BeginAttempt(std::string_view cause) {
  ++attempt_;
  ++generation_;
  log_.Note(cause, u"attempt " + DecimalText(attempt_));
  Transition(ConnectionPhase::Preparing, cause);
  return Ticket();
}

AttemptTicket ConnectionStateMachine::EndAttempt(std::string_view cause) {
  ++generation_;
  Transition(ConnectionPhase::Disconnecting, cause);
  return Ticket();
}

}  // namespace dezor
