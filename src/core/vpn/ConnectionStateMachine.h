#pragma once
// The connection's state machine: its phase, changed only by Transition along
// a table of allowed moves (each move logged with its cause; a move outside
// the table is logged as an error, counted, and not made), and its attempts.
//
// Every connect sequence begins a new attempt, and every attempt ends once,
// through EndAttempt: a connect that interrupts one ends it first. A handler
// takes a ticket before a wait that processes events (a hang-up, a message
// box, a request's pump, the service restart) and, when the ticket no longer
// holds afterwards, a command or a watcher inside the wait has begun or ended
// an attempt, and the handler stops quietly. The IP changes hold a command
// ticket instead: only a connect or the user's disconnect (or the exit)
// inside their waits stops them, not a watcher that cleaned up meanwhile.
//
// On entry to a phase the entry action runs first (the phase table's
// application), then the listeners.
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

// What an IP change holds across a wait; see NoCommandSince.
struct CommandTicket {
  std::uint64_t commands = 0;
};

// Who ends an attempt.
enum class EndedBy {
  Watcher,  // a watcher, a failed step or the IP changer: the schedules go on
  User,     // the user's disconnect, or the exit: a command
};

class ConnectionStateMachine {
 public:
  explicit ConnectionStateMachine(ConnectionLog& log) : log_(log) {}

  ConnectionPhase Phase() const { return phase_; }
  // The number of the latest attempt (0 before the first connect).
  std::uint64_t Attempt() const { return attempt_; }
  // The latest attempt began and has not ended yet.
  bool AttemptOpen() const { return attemptOpen_; }

  // True when the table allows the move. Staying in a phase is always allowed.
  static bool Allowed(ConnectionPhase from, ConnectionPhase to);
  // The one way the phase changes. False, with an error in the log, when the
  // table does not allow the move; the phase then stays.
  bool Transition(ConnectionPhase to, std::string_view cause);

  // A connect sequence starts: a new attempt in the preparing phase. The
  // attempt before it must have ended.
  AttemptTicket BeginAttempt(std::string_view cause);
  // The current attempt (or connection) is torn down: the disconnecting
  // phase. With no attempt open (a disconnect while idle) only the phase moves.
  AttemptTicket EndAttempt(std::string_view cause, EndedBy by);
  AttemptTicket Ticket() const { return {generation_}; }
  // True while no attempt has begun or ended since the ticket was taken.
  bool Holds(AttemptTicket ticket) const { return ticket.generation == generation_; }
  CommandTicket Commands() const { return {commands_}; }
  // True while no connect began and the user did not disconnect since.
  bool NoCommandSince(CommandTicket ticket) const { return ticket.commands == commands_; }

  // A connection came up since the user last disconnected: the drop watcher
  // keeps looking, and an attempt that ends settles in the dropped phase.
  bool WatchingForDrops() const { return watchingForDrops_; }
  // The user's or the IP changer's disconnect, the exit or the redial cap.
  void StopWatchingForDrops() { watchingForDrops_ = false; }
  // Where a teardown settles: dropped while watching for drops, else idle.
  ConnectionPhase SettledPhase() const {
    return watchingForDrops_ ? ConnectionPhase::Dropped : ConnectionPhase::Idle;
  }

  // The client is closing: no attempt begins any more (a click inside the
  // close step's hang-up would dial after the network was restored).
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  // Moves the table refused, and attempts begun while another was still
  // open; tests require none of either.
  int RefusedTransitions() const { return refused_; }
  int UnendedAttempts() const { return unended_; }

  // Runs on entry to every phase, before the listeners: the phase table.
  void SetEntryAction(std::function<void(ConnectionPhase)> action) {
    entryAction_ = std::move(action);
  }
  // Told of every change of the phase, after it is logged and the entry
  // action ran, in the order they were added.
  void AddPhaseListener(std::function<void(ConnectionPhase)> listener) {
    listeners_.push_back(std::move(listener));
  }

 private:
  ConnectionLog& log_;
  ConnectionPhase phase_ = ConnectionPhase::Idle;
  std::uint64_t attempt_ = 0;
  bool attemptOpen_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t commands_ = 0;
  bool watchingForDrops_ = false;
  int refused_ = 0;
  int unended_ = 0;
  bool closed_ = false;
  std::function<void(ConnectionPhase)> entryAction_;
  std::vector<std::function<void(ConnectionPhase)>> listeners_;
};

}  // namespace dezor
