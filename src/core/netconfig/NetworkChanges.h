#pragma once
// The one door through which the client changes the machine's network: routes,
// DNS servers and the RasMan parameter that L2TP needs. The connection engine
// and the main window's close step call these composites at fixed moments;
// each reads and sets its own route flags and DNS switch state and
// swallows its own failures (the network configuration never reports to the
// user). Every change behind this door is recorded before it is made, so that
// what a crash leaves behind is undone at the next start.
#include "core/base/Text.h"

namespace dezor {

// The routing choice of the main window at the moment of the call.
struct RoutingChoice {
  // A game other than "all games" is chosen and the game page is active: only
  // the game's address ranges go through the tunnel.
  bool gameOnlyMode = false;
  Text routeType;  // the chosen route list's name (the text of `routetype`)

  bool operator==(const RoutingChoice&) const = default;
};

// The RasMan "ProhibitIpSec" value as mode two finds it.
enum class ProhibitIpSecState {
  KeyMissing,  // the RasMan parameters key cannot be opened: no L2TP here
  NotSet,      // the value is missing or not the integer 1
  Set,         // the value is the integer 1
};

class NetworkChanges {
 public:
  virtual ~NetworkChanges() = default;

  // Before the VPN entry is written: the bypass route, and for stop-local the
  // default-route removal, the DNS host routes and the line's server route
  // (or, with stop-local off, their undoing).
  virtual void PrepareRoutesBeforeDial(TextView serverAddress, const RoutingChoice& choice) = 0;
  // Each time the connection is found up: the game routes (once per
  // connection) and the DNS switch.
  virtual void ApplyNetworkOnConnected(const RoutingChoice& choice) = 0;
  // Any disconnect, drop or failed dial: game, server and DNS host routes
  // removed, DNS restored. The bypass route and a stop-local removal stay.
  virtual void RestoreNetworkOnDisconnect() = 0;
  // The main window closes: everything the client installed is undone.
  virtual void RestoreNetworkOnExit() = 0;
  // The settings' default DNS choice: the local adapter's own servers back
  // at once when they were switched. The switch stays as it is, so the next
  // disconnect writes them once more.
  virtual void RestoreLocalDns() = 0;

  // Mode two's prerequisites.
  virtual ProhibitIpSecState ReadProhibitIpSec() = 0;
  // Writes ProhibitIpSec = 1; false when it could not be written.
  virtual bool SetProhibitIpSec() = 0;
  // Restarts the RAS-related services and returns after their wait (about
  // 10 seconds), processing window messages meanwhile.
  virtual void ForceL2tpPrerequisites() = 0;
};

}  // namespace dezor
