#pragma once
// The full disconnect: the user's, from the button and the tray menu, and the
// IP changer's between two lines.
#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class DisconnectSequence {
 public:
  DisconnectSequence(ConnectionScope& scope, AttemptTeardown& teardown)
      : scope_(scope), teardown_(teardown) {}

  // The disconnect button and the tray menu: also stops the automatic change.
  void btn_disconnClick();
  // The IP changer's hang-up between two lines: the change keeps its schedule.
  void btn_disconn2Click();

 private:
  ConnectionScope& scope_;
  AttemptTeardown& teardown_;
};

}  // namespace dezor
