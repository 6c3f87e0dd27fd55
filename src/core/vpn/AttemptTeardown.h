#pragma once
// The one way an attempt or a connection ends: EndAttempt(kind). Every kind
// takes the same steps in the same order; a small table says what differs
// (the texts, `routetype`, which timers stop, the statistics, the network
// composite, the automatic change's kick).
//
//   1. the attempt ends: the disconnecting phase; waits elsewhere go stale
//   2. status texts (and the drop's balloon); the controls unlocked
//   3. the statistics reset; the kind's timers stopped; the reminder count reset
//   4. the hang-up and the entry's removal (a wait that processes events)
//   5. stale after the wait (a connect ran inside it): stop quietly
//   6. the network undone; idle; the automatic change kicked
//
// Timers stop before the hang-up, so none of them runs inside its wait on
// behalf of the attempt being torn down.
#include <optional>
#include <string_view>

#include "core/vpn/ConnectionScope.h"

namespace dezor {

enum class AttemptEnd {
  DialFailure,        // the dial watcher saw a RAS error
  Deadline,           // no connection 17 s after the dial started
  Drop,               // the drop watcher found the connection gone
  UserDisconnect,     // btn_disconnClick: also stops the automatic change
  ChangerDisconnect,  // btn_disconn2Click: the automatic change keeps its schedule
  Exit,               // the close step
};

class AttemptTeardown {
 public:
  explicit AttemptTeardown(ConnectionScope& scope) : scope_(scope) {}

  // False when a command inside the hang-up's wait began a new attempt, which
  // then owns the window and the network: the rest was left to it.
  bool EndAttempt(AttemptEnd kind, std::string_view cause);

  // With the automatic change on: waits a second, re-arms the change timer
  // and runs its handler at once, so a failed dial moves to the next line.
  void KickAutoChange();

 private:
  ConnectionScope& scope_;
};

}  // namespace dezor
