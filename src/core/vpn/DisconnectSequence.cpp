/*
 * Both commands log their entry and run the same teardown; only the AttemptEnd reason and the
 * logged name differ.
 */
#include "core/vpn/DisconnectSequence.h"

namespace dezor {

void DisconnectSequence::btn_disconnClick() {
  scope_.log.Enter("btn_disconnClick");
  teardown_.EndAttempt(AttemptEnd::UserDisconnect, "btn_disconnClick");
}

void DisconnectSequence::btn_disconn2Click() {
  scope_.log.Enter("btn_disconn2Click");
  teardown_.EndAttempt(AttemptEnd::ChangerDisconnect, "btn_disconn2Click");
}

}  // namespace dezor
