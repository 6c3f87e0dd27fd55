#pragma once
// The connect sequence: from the selected line to a running dial. It hangs up
// whatever ran before, looks the line up in the line catalogue, prepares the
// routes, passes mode two's gate, forms the dial credentials (for most lines
// by the connection check with the control server), writes a fresh phonebook
// entry and starts the dial, then arms the dial watchers. Success or failure
// of the dial itself is the watchers' (DialWatchers).
#include <functional>
#include <random>

#include "core/vpn/AttemptTeardown.h"
#include "core/vpn/ConnectionScope.h"

namespace dezor {

class ConnectSequence {
 public:
  // `fullDisconnect` is btn_disconnClick, run on every failure after the
  // controls were locked.
  ConnectSequence(ConnectionScope& scope, AttemptTeardown& teardown,
                  std::function<void()> fullDisconnect);

  // The connect button, Enter, the tray and line menus and the redial: the
  // sequence, then the automatic IP change's timer armed.
  void btn_connClick();
  // The IP changer's connect: the sequence without arming its timer.
  void btn_conn2Click();

 private:
  // True when the dial was started.
  bool Run(std::string_view handler);
  // A new attempt: the one it interrupts ended, earlier dials retired.
  AttemptTicket BeginAttempt(std::string_view handler);
  // After a wait that processed events: true (and logged) when a command
  // inside it began or ended an attempt, so this one stops quietly.
  bool Stale(AttemptTicket ticket, std::string_view handler);
  // Mode two's RasMan value and preparation; false when the attempt ends.
  bool PassModeTwoGate(AttemptTicket ticket);
  void ShowProgress(TextView lineName);
  bool StartDial(std::string_view handler);

  ConnectionScope& scope_;
  AttemptTeardown& teardown_;
  std::function<void()> fullDisconnect_;
  std::mt19937 random_;
};

}  // namespace dezor
