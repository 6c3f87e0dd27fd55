/*
 * Turns a RAS state number into English text by using the number as an index into one of two
 * tables, while the connected and disconnected states are compared singly. The order of the table
 * entries is the mapping itself, so an entry inserted or moved renames the states after it.
 */
#include "core/vpn/RasStateText.h"

#include <array>

#include "core/ports/RasPort.h"

namespace dezor {
namespace {

// RASCS_OpenPort (0) to RASCS_ApplySettings (24).
constexpr std::array<const char16_t*, 25> kDialStates = {
    u"Opening port",
    u"Port opened",
    u"Connecting device",
    u"Device connected",
    u"All devices connected",
    u"Authenticating",
    u"Authentication notification",
    u"Retrying authentication",
    u"Authentication callback requested",
    u"Password change requested",
    u"Registering network protocols",
    u"Calculating link speed",
    u"Authentication acknowledged",
    u"Reauthenticating",
    u"Authenticated",
    u"Preparing for callback",
    u"Waiting for modem reset",
    u"Waiting for callback",
    u"Projected",
    u"Starting authentication",
    u"Callback complete",
    u"Logging on to network",
    u"Subentry connected",
    u"Subentry disconnected",
    u"Applying settings",
};

// RASCS_Interactive (4096) to RASCS_InvokeEapUI (4100): the dial waits for the caller.
constexpr std::array<const char16_t*, 5> kPausedStates = {
    u"Interactive",
    u"Retrying authentication",
    u"Callback number requested",
    u"Password expired",
    u"Waiting for EAP information",
};

}  // namespace

std::optional<Text> RasStateName(std::uint32_t state) {
  // Numbers from 25 up fall through to the later tests, so a gap such as 25 to 4095 ends in
  // nullopt.
  if (state < kDialStates.size()) return Text(kDialStates[state]);
  // The lower bound is tested first because the subtraction is unsigned and would wrap below 4096.
  // State 4099 gives index 3, "Password expired".
  if (state >= 4096 && state < 4096 + kPausedStates.size()) return Text(kPausedStates[state - 4096]);
  if (state == kRasStateConnected) return Text(u"Connected/Online");
  if (state == kRasStateDisconnected) return Text(u"Disconnected");
  return std::nullopt;
}

}  // namespace dezor
