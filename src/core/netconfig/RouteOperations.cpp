/*
 * Fills the route lists of the shared state and hands them to the install and delete functions.
 * The Prepare methods write slots from the gateway in routergwdef, and the Add, Restore and Delete
 * methods act on what the lists hold at that moment. PrepareBypassRoute and
 * PrepareDefaultRouteRemoval also refresh the gateway and ifindexdef; the other Prepare methods
 * reuse them, so one of these two has to come first.
 */
#include "core/netconfig/RouteOperations.h"

#include "core/base/Ipv4Text.h"
#include "core/base/TextReplace.h"
#include "core/base/TextSplit.h"
#include "core/netconfig/InterfaceIndex.h"
#include "core/netconfig/RouteListDelete.h"
#include "core/netconfig/RouteListInstall.h"
#include "core/netconfig/RouteTableRead.h"

namespace dezor {

namespace {

constexpr TextView kAnyAddress = u"0.0.0.0";
constexpr TextView kHostMask = u"255.255.255.255";
constexpr std::uint32_t kTypeDirect = 3;
constexpr std::uint32_t kProtocolNetworkManagement = 3;

// Frees every slot (masks and gateways stay as they were), making sure the
// list has its slots even when the main window has not sized it.
void FreeSlots(Tmyrouters& list) {
  // Only grows the list; one that is already longer keeps its size, and its extra slots are freed
  // too.
  if (list.size() < kRouteListSlots) list.resize(kRouteListSlots);
  for (Tmyrouter& slot : list) slot.destionation.clear();
}

void Fill(Tmyrouter& slot, TextView destination, TextView mask, TextView gateway) {
  slot.destionation = Text(destination);
  slot.mask = Text(mask);
  slot.gateway = Text(gateway);
}

}  // namespace

RouteOperations::RouteOperations(RouteState& state, RoutePort& routes)
    : state_(state), routes_(routes) {}

void RouteOperations::ReadLocalGateway() {
  const std::optional<Ipv4ForwardRow> first = ReadRouteRowTemplate(routes_);
  // Leaving here touches neither the gateway nor its interface, so the values from an earlier read
  // stay paired.
  if (!first || first->destination != 0 || first->mask != 0) return;
  state_.routergwdef = RemoveSpaces(FormatIpv4(first->nextHop));
  gatewayInterface_ = first->interfaceIndex;
}

// The interface that reaches the gateway wins over the remembered one, which is used only while a
// gateway is known. With neither, the index becomes kUnknownInterface instead of keeping an old
// value.
void RouteOperations::ComputeIfIndexDef() {
  std::uint32_t index = kUnknownInterface;
  if (const auto reaching = InterfaceReachingAddress(routes_, state_.routergwdef)) {
    index = *reaching;
  } else if (gatewayInterface_ && !state_.routergwdef.empty()) {
    index = *gatewayInterface_;
  }
  // The state keeps the 32-bit index in an int; the bits are the same.
  state_.ifindexdef = static_cast<int>(index);
}

bool RouteOperations::PrepareBypassRoute(TextView bypassIp) {
  ReadLocalGateway();
  // A gateway read earlier is enough to go on, even if the table has no default route now.
  if (state_.routergwdef.empty()) return false;
  FreeSlots(state_.routerlist2);
  Fill(state_.routerlist2[0], bypassIp, kHostMask, state_.routergwdef);
  ComputeIfIndexDef();
  return true;
}

// DeleteDefaultRoutes matches by destination alone, so slot 0 removes the default routes of other
// gateways as well; the mask and gateway filled in here play no part in that.
void RouteOperations::PrepareDefaultRouteRemoval() {
  ReadLocalGateway();
  FreeSlots(state_.routerlistdef);
  Fill(state_.routerlistdef[0], kAnyAddress, kAnyAddress, state_.routergwdef);
  ComputeIfIndexDef();
}

// Does not read the table again, as the default route may be gone by now; the gateway and
// ifindexdef found earlier are what bring it back.
void RouteOperations::PrepareDefaultRouteRestore() {
  FreeSlots(state_.routerlistdef2);
  Fill(state_.routerlistdef2[0], kAnyAddress, kAnyAddress, state_.routergwdef);
}

// The mask of all ones limits the route to this single address. An empty address leaves slot 0
// free, and installing the list then does nothing.
void RouteOperations::PrepareServerRoute(TextView address) {
  FreeSlots(state_.routerlistip);
  Fill(state_.routerlistip[0], address, kHostMask, state_.routergwdef);
}

void RouteOperations::PrepareDnsRoutes(TextView localDnsServers) {
  if (!localDnsServers.empty()) {
    // Static servers are kept comma-separated, DHCP servers blank-separated.
    const auto servers = SplitTo5(ReplaceAll(localDnsServers, u" ", u","), u",");
    state_.DnsRouteIp1 = servers[0];
    state_.DnsRouteIp2 = servers[1];
  }
  FreeSlots(state_.routerlistdns);
  Fill(state_.routerlistdns[0], state_.DnsRouteIp1, kHostMask, state_.routergwdef);
  Fill(state_.routerlistdns[1], state_.DnsRouteIp2, kHostMask, state_.routergwdef);
}

// Looks for the interface that has the slot's gateway as its own address, not one that reaches it.
// Adding and deleting both use this lookup, so they agree while that address stays on the same
// interface.
std::uint32_t RouteOperations::GameInterface(const Tmyrouter& first) {
  return InterfaceOwningAddress(routes_, first.gateway).value_or(kUnknownGameInterface);
}

void RouteOperations::AddGameRoutes() {
  RouteListFields fields;
  fields.interfaceIndex = [this](const Tmyrouter& first) { return GameInterface(first); };
  // With no next hop set each slot's own gateway is used, and the protocol stays that of the
  // template row.
  fields.type = kTypeDirect;
  InstallRouteList(routes_, state_.routerlist, fields);
}

bool RouteOperations::AddBypassRoute() {
  RouteListFields fields;
  fields.nextHop = state_.routergwdef;
  // The local gateway's interface as PrepareBypassRoute found it, also on a
  // link without ARP.
  fields.interfaceIndex = [this](const Tmyrouter&) {
    // The cast undoes the one in ComputeIfIndexDef, so an index above the int range comes back
    // with the same bits.
    return static_cast<std::uint32_t>(state_.ifindexdef);
  };
  return InstallRouteList(routes_, state_.routerlist2, fields) > 0;
}

void RouteOperations::InstallOnLocalGateway(const Tmyrouters& list) {
  RouteListFields fields;
  fields.nextHop = state_.routergwdef;
  // Called during the install below, so it sees the ifindexdef of that moment and not the one from
  // when the list was prepared.
  fields.interfaceIndex = [this](const Tmyrouter&) {
    return static_cast<std::uint32_t>(state_.ifindexdef);
  };
  fields.type = kTypeDirect;
  fields.protocol = kProtocolNetworkManagement;
  InstallRouteList(routes_, list, fields);
}

void RouteOperations::RestoreDefaultRoute() { InstallOnLocalGateway(state_.routerlistdef2); }
void RouteOperations::AddServerRoute() { InstallOnLocalGateway(state_.routerlistip); }
void RouteOperations::AddDnsRoutes() { InstallOnLocalGateway(state_.routerlistdns); }

void RouteOperations::DeleteGameRoutes() {
  const Tmyrouters& list = state_.routerlist;
  // Taking the front of an empty list would be undefined, and the lists are empty until they are
  // sized.
  if (list.empty()) return;
  DeleteInstalledRoutes(routes_, list, GameInterface(list.front()));
}

// Matching by destination lets this work even if the gateway has changed since the route was
// added.
void RouteOperations::DeleteBypassRoute() { DeleteRoutesByDestination(routes_, state_.routerlist2); }
void RouteOperations::DeleteDefaultRoutes() {
  DeleteRoutesByDestination(routes_, state_.routerlistdef);
}
void RouteOperations::DeleteServerRoute() { DeleteRoutesByDestination(routes_, state_.routerlistip); }
void RouteOperations::DeleteDnsRoutes() { DeleteRoutesByDestination(routes_, state_.routerlistdns); }

}  // namespace dezor
