#pragma once
// What the route side keeps between its composites: which of its changes are
// in place (byte flags, 0 or 1), the six route lists with the local gateway
// they were prepared on, and the DNS host routes' addresses. Held by
// NetworkConfiguration, which runs the composites; a new run of the client
// starts from an empty one.
#include <cstdint>

#include "core/base/Text.h"
#include "core/netconfig/RouteRecord.h"

namespace dezor {

struct RouteState {
  // --- What is in place ---
  std::uint8_t GameRoutesAdded = 0;
  std::uint8_t BypassRouteAdded = 0;
  std::uint8_t DefaultRouteRemoved = 0;
  std::uint8_t LineRouteAdded = 0;
  std::uint8_t DnsRoutesAdded = 0;

  // --- Route lists (sized when the main window is created) ---
  Tmyrouters routerlist;      // the game routes
  Tmyrouters routerlist2;     // the bypass route
  Tmyrouters routerlistdef;   // the default routes, as removed
  Tmyrouters routerlistdef2;  // the default route, as put back
  Tmyrouters routerlistip;    // the line server's host route
  Tmyrouters routerlistdns;   // the local DNS servers' host routes
  Text routergwdef;           // the local gateway
  int ifindexdef = 0;         // its interface (the 32-bit index's bits)
  // The first two local DNS servers; kept while no local servers are known.
  Text DnsRouteIp1;
  Text DnsRouteIp2;

  // Sizes the six route lists to their fixed number of empty slots.
  void SizeRouteLists();
};

}  // namespace dezor
