#pragma once
// The network side of a connection: the four composites that the connection
// engine and the close step run, over the route operations and the DNS
// switch, with the route flags of its route state deciding what is done and
// undone. Every step swallows its own failure: the network configuration
// never reports to the user, and one failing step never stops the next.
//
// The DNS switch and mode two's prerequisites (the RasMan value and the
// service restart) are the parts that own them, reached through their steps.
#include <functional>
#include <string_view>

#include "core/netconfig/NetworkChanges.h"
#include "core/netconfig/RouteOperations.h"
#include "core/netconfig/RouteState.h"
#include "core/ports/LogPort.h"
#include "core/ports/RoutePort.h"
#include "core/ports/SystemFactsPort.h"
#include "core/session/Session.h"

namespace dezor {

// Mode two's prerequisites, as NetworkChanges names them.
struct L2tpSteps {
  std::function<ProhibitIpSecState()> readProhibitIpSec;
  std::function<bool()> setProhibitIpSec;
  std::function<void()> forcePrerequisites;
};

// What the composites need besides the routes and the session.
struct NetworkConfigurationParts {
  SystemFactsPort& systemFacts;  // the line server's name lookup
  LogPort& log;
  // The tunnel's client-side IPv4 address as dotted text, empty when it
  // cannot be read: the game routes' next hop.
  std::function<Text()> tunnelClientAddress;
  // The DNS switch: the chosen servers once the connection is up; the local
  // adapter's own servers back (and the switch state reset) when it goes.
  std::function<void()> applyDns;
  std::function<void()> restoreDns;
  // The local adapter's own servers back, the switch state kept.
  std::function<void()> restoreLocalDns;
  L2tpSteps l2tp;
  // The local adapter's own DNS servers as the DNS switch read them (empty
  // while unknown): the DNS host routes of stop-local.
  std::function<Text()> localDnsServers;
};

class NetworkConfiguration final : public NetworkChanges {
 public:
  NetworkConfiguration(Session& session, RoutePort& routes, NetworkConfigurationParts parts);

  void PrepareRoutesBeforeDial(TextView serverAddress, const RoutingChoice& choice) override;
  void ApplyNetworkOnConnected(const RoutingChoice& choice) override;
  void RestoreNetworkOnDisconnect() override;
  void RestoreNetworkOnExit() override;
  void RestoreLocalDns() override;
  ProhibitIpSecState ReadProhibitIpSec() override;
  bool SetProhibitIpSec() override;
  void ForceL2tpPrerequisites() override;

  // The route operations, for the main window's hidden diagnostics.
  RouteOperations& Routes() { return operations_; }
  // What the composites keep between them: flags, route lists, the local gateway.
  RouteState& State() { return state_; }
  const RouteState& State() const { return state_; }

  // Called after each composite (the simulated machine logs its table).
  std::function<void(std::string_view composite)> afterComposite;

 private:
  // Runs one step; a failure is logged and the composite goes on.
  void Guarded(std::string_view step, const std::function<void()>& work);
  void Finished(std::string_view composite);

  Session& session_;
  RouteState state_;
  RouteOperations operations_;
  NetworkConfigurationParts parts_;
};

}  // namespace dezor
