#pragma once
// The main window's route operations over the six route lists of the route state:
// preparing a list (every slot freed, then slot 0, and slot 1 for the DNS
// routes, filled), installing it and deleting by it. Every route write goes
// through the RoutePort given here.
//
// The local gateway (`routergwdef`) is the next hop of the routing table's
// first row when that row is a default route; otherwise, as when stop-local
// has deleted the default routes, the gateway read before is kept, so the
// default route is put back where it was. `ifindexdef` is the interface of
// the ARP row of that gateway, or, for a link without ARP (PPPoE, mobile
// broadband), the interface of the default route it was read from.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/netconfig/RouteState.h"
#include "core/ports/RoutePort.h"

namespace dezor {

class RouteOperations {
 public:
  RouteOperations(RouteState& state, RoutePort& routes);

  // The host route to `bypassIp` on the local gateway. False when no local
  // gateway is known (the bypass route is then not prepared and not tried).
  bool PrepareBypassRoute(TextView bypassIp);
  void PrepareDefaultRouteRemoval();
  void PrepareDefaultRouteRestore();
  // `address` is the line server's IPv4 address; an empty text leaves the
  // list empty.
  void PrepareServerRoute(TextView address);
  // Host routes to the first two of `localDnsServers` (comma- or
  // blank-separated); while none are known, to the two found before.
  void PrepareDnsRoutes(TextView localDnsServers);

  void AddGameRoutes();
  // True when Windows created the route (one the machine already has, or one
  // it refuses, is not the client's to remove).
  bool AddBypassRoute();
  void RestoreDefaultRoute();
  void AddServerRoute();
  void AddDnsRoutes();

  // Only the game routes the client installed (destination, mask, next hop
  // and interface); the machine's own routes stay.
  void DeleteGameRoutes();
  void DeleteBypassRoute();
  void DeleteDefaultRoutes();
  void DeleteServerRoute();
  void DeleteDnsRoutes();

 private:
  void ReadLocalGateway();
  void ComputeIfIndexDef();
  // Installs a list on the local gateway through `ifindexdef` (default,
  // server and DNS routes).
  void InstallOnLocalGateway(const Tmyrouters& list);
  std::uint32_t GameInterface(const Tmyrouter& first);

  RouteState& state_;
  RoutePort& routes_;
  // The interface of the default route the local gateway was read from.
  std::optional<std::uint32_t> gatewayInterface_;
};

}  // namespace dezor
