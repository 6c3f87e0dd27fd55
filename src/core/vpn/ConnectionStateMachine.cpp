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
  // A teardown may start from any phase: the disconnect button, a watcher,
  // the close step, a connect that takes over.
  if (to == Disconnecting) return true;
  switch (from) {
    case Idle:
      return to == Preparing;
    case Dropped:
      return to == Preparing || to == Idle;  // or the redial cap stops the looking
    case Disconnecting:
      // Settled, or a connect took over (inside the hang-up's wait, or
      // ending the attempt it interrupts).
      return to == Idle || to == Dropped || to == Preparing;
    case Preparing:
      return to == Dialing;
    case Dialing:
      return to == Connected;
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
  if (to == ConnectionPhase::Connected) watchingForDrops_ = true;
  log_.Line(line);
  if (entryAction_) entryAction_(to);
  for (const auto& listener : listeners_) listener(to);
  return true;
}

AttemptTicket ConnectionStateMachine::BeginAttempt(std::string_view cause) {
  if (attemptOpen_) {
    ++unended_;
    log_.Note(cause, u"attempt " + DecimalText(attempt_) + u" was never ended", LogLevel::Error);
  }
  ++attempt_;
  ++generation_;
  ++commands_;
  attemptOpen_ = true;
  log_.Note(cause, u"attempt " + DecimalText(attempt_));
  Transition(ConnectionPhase::Preparing, cause);
  return Ticket();
}

AttemptTicket ConnectionStateMachine::EndAttempt(std::string_view cause, EndedBy by) {
  ++generation_;
  if (by == EndedBy::User) ++commands_;
  if (attemptOpen_) {
    attemptOpen_ = false;
    log_.Note(cause, u"attempt " + DecimalText(attempt_) + u" ends");
  }
  Transition(ConnectionPhase::Disconnecting, cause);
  return Ticket();
}

}  // namespace dezor
