#pragma once
// The one way an attempt or a connection ends: EndAttempt(kind). Every kind
// takes the same steps in the same order; a small table says what differs
// (the texts, the route type afterwards, the statistics, the network
// composite, the schedules, the automatic change's kick).
//
//   1. the attempt ends: the disconnecting phase, whose table entry stops
//      every watcher and unlocks the window; waits elsewhere go stale
//   2. status texts (and the drop's balloon)
//   3. the statistics reset; the reminder count reset
//   4. the hang-up and the entry's removal (a wait that processes events)
//   5. stale after the wait (a connect ran inside it): stop quietly
//   6. the network undone; idle (or dropped, while the drop watcher keeps
//      looking); the automatic change kicked
//
// A connect that interrupts an attempt ends it here too (the takeover): the
// attempt's end and its network only, since the connect goes on at once
// with its own hang-up.
#include <string_view>

#include "core/vpn/ConnectionScope.h"
#include "core/vpn/PhaseDrive.h"

namespace dezor {

enum class AttemptEnd {
  DialFailure,        // the dial watcher saw a RAS error
  Deadline,           // no connection 17 s after the dial started
  DialNotStarted,     // the system refused to start the dial
  Drop,               // the drop watcher found the connection gone
  UserDisconnect,     // btn_disconnClick: also stops the automatic change
  ChangerDisconnect,  // btn_disconn2Click: the automatic change keeps its schedule
  Exit,               // the close step
  Takeover,           // a connect interrupts the attempt
};

class AttemptTeardown {
 public:
  AttemptTeardown(ConnectionScope& scope, PhaseDrive& drive) : scope_(scope), drive_(drive) {}

  // False when a command inside the hang-up's wait began a new attempt, which
  // then owns the window and the network: the rest was left to it.
  bool EndAttempt(AttemptEnd kind, std::string_view cause);

 private:
  ConnectionScope& scope_;
  PhaseDrive& drive_;
};

}  // namespace dezor
