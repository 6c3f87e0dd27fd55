#pragma once
// The connection's state machine: its phase, changed only by Transition along
// a table of allowed moves (each move logged with its cause; a move outside
// the table is logged as an error, counted, and not made), and its attempts.
//
// Every connect sequence begins a new attempt; every teardown ends the
// current one. Both retire what was waiting: a handler takes a ticket before
// a wait that processes events (a hang-up, a message box, a request's pump,
// the service restart, the automatic change's delay) and, when the ticket no
// longer holds afterwards, a command or a timer inside the wait has begun or
// ended an attempt, and the handler stops quietly.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/vpn/ConnectionLog.h"
#include "core/vpn/ConnectionPhase.h"

namespace dezor {

// What a handler holds across a wait; see Holds.
struct AttemptTicket {
  std::uint64_t generation = 0;
};

class ConnectionStateMachine {
 public:
  explicit ConnectionStateMachine(ConnectionLog& log) : log_(log) {}

  ConnectionPhase Phase() const { return phase_; }
  // The number of the latest attempt (0 before the first connect).
  std::uint64_t Attempt() const { return attempt_; }

  // True when the table allows the move. Staying in a phase is always allowed.
  static bool Allowed(ConnectionPhase from, ConnectionPhase to);
  // The one way the phase changes. False, with an error in the log, when the
  // table does not allow the move; the phase then stays.
  bool Transition(ConnectionPhase to, std::string_view cause);

  // A connect sequence starts: a new attempt in the preparing phase.
  AttemptTicket BeginAttempt(std::string_view cause);
  // The current attempt (or connection) is torn down: the disconnecting phase.
  AttemptTicket EndAttempt(std::string_view cause);
  AttemptTicket Ticket() const { return {generation_}; }
  // True while no attempt has begun or ended since the ticket was taken.
  bool Holds(AttemptTicket ticket) const { return ticket.generation == generation_; }

  // The client is closing: no attempt begins any more (a click inside the
  // close step's hang-up would dial after the network was restored).
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  // Moves the table refused; tests require none.
  int RefusedTransitions() const { return refused_; }
  // Told of every change of the phase, after it is logged, in the order they
  // were added.
  void AddPhaseListener(std::function<void(ConnectionPhase)> listener) {
    listeners_.push_back(std::move(listener));
  }

 private:
  ConnectionLog& log_;
  ConnectionPhase phase_ = ConnectionPhase::Idle;
  std::uint64_t attempt_ = 0;
  std::uint64_t generation_ = 0;
  int refused_ = 0;
  bool closed_ = false;
  std::vector<std::function<void(ConnectionPhase)>> listeners_;
};

}  // namespace dezor
