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
  if (list.size() < kRouteListSlots) list.resize(kRouteListSlots);
  for (Tmyrouter& slot : list) slot.destionation.clear();
}

void Fill(Tmyrouter& slot, TextView destination, TextView mask, TextView gateway) {
  slot.destionation = Text(destination);
  slot.mask = Text(mask);
  slot.gateway = Text(gateway);
}

}  // namespace

RouteOperations::RouteOperations(Session& session, RoutePort& routes)
    : session_(session), routes_(routes) {}

void RouteOperations::ReadLocalGateway() {
  const std::optional<Ipv4ForwardRow> first = ReadRouteRowTemplate(routes_);
  if (!first || first->destination != 0 || first->mask != 0) return;
  session_.routergwdef = RemoveSpaces(FormatIpv4(first->nextHop));
  gatewayInterface_ = first->interfaceIndex;
}

void RouteOperations::ComputeIfIndexDef() {
  std::uint32_t index = kUnknownInterface;
  if (const auto reaching = InterfaceReachingAddress(routes_, session_.routergwdef)) {
    index = *reaching;
  } else if (gatewayInterface_ && !session_.routergwdef.empty()) {
    index = *gatewayInterface_;
  }
  // The session keeps the 32-bit index in an int; the bits are the same.
  session_.ifindexdef = static_cast<int>(index);
}

bool RouteOperations::PrepareBypassRoute() {
  ReadLocalGateway();
  if (session_.routergwdef.empty()) return false;
  FreeSlots(session_.routerlist2);
  Fill(session_.routerlist2[0], session_.BypassIp, kHostMask, session_.routergwdef);
  ComputeIfIndexDef();
  return true;
}

void RouteOperations::PrepareDefaultRouteRemoval() {
  ReadLocalGateway();
  FreeSlots(session_.routerlistdef);
  Fill(session_.routerlistdef[0], kAnyAddress, kAnyAddress, session_.routergwdef);
  ComputeIfIndexDef();
}

void RouteOperations::PrepareDefaultRouteRestore() {
  FreeSlots(session_.routerlistdef2);
  Fill(session_.routerlistdef2[0], kAnyAddress, kAnyAddress, session_.routergwdef);
}

void RouteOperations::PrepareServerRoute(TextView address) {
  FreeSlots(session_.routerlistip);
  Fill(session_.routerlistip[0], address, kHostMask, session_.routergwdef);
}

void RouteOperations::PrepareDnsRoutes() {
  if (!session_.LocalDnsServers.empty()) {
    // Static servers are kept comma-separated, DHCP servers blank-separated.
    const auto servers = SplitTo5(ReplaceAll(session_.LocalDnsServers, u" ", u","), u",");
    session_.DnsRouteIp1 = servers[0];
    session_.DnsRouteIp2 = servers[1];
  }
  FreeSlots(session_.routerlistdns);
  Fill(session_.routerlistdns[0], session_.DnsRouteIp1, kHostMask, session_.routergwdef);
  Fill(session_.routerlistdns[1], session_.DnsRouteIp2, kHostMask, session_.routergwdef);
}

std::uint32_t RouteOperations::GameInterface(const Tmyrouter& first) {
  return InterfaceOwningAddress(routes_, first.gateway).value_or(kUnknownGameInterface);
}

void RouteOperations::AddGameRoutes() {
  RouteListFields fields;
  fields.interfaceIndex = [this](const Tmyrouter& first) { return GameInterface(first); };
  fields.type = kTypeDirect;
  InstallRouteList(routes_, session_.routerlist, fields);
}

bool RouteOperations::AddBypassRoute() {
  RouteListFields fields;
  fields.nextHop = session_.routergwdef;
  // The local gateway's interface as PrepareBypassRoute found it, also on a
  // link without ARP.
  fields.interfaceIndex = [this](const Tmyrouter&) {
    return static_cast<std::uint32_t>(session_.ifindexdef);
  };
  return InstallRouteList(routes_, session_.routerlist2, fields) > 0;
}

void RouteOperations::InstallOnLocalGateway(const Tmyrouters& list) {
  RouteListFields fields;
  fields.nextHop = session_.routergwdef;
  fields.interfaceIndex = [this](const Tmyrouter&) {
    return static_cast<std::uint32_t>(session_.ifindexdef);
  };
  fields.type = kTypeDirect;
  fields.protocol = kProtocolNetworkManagement;
  InstallRouteList(routes_, list, fields);
}

void RouteOperations::RestoreDefaultRoute() { InstallOnLocalGateway(session_.routerlistdef2); }
void RouteOperations::AddServerRoute() { InstallOnLocalGateway(session_.routerlistip); }
void RouteOperations::AddDnsRoutes() { InstallOnLocalGateway(session_.routerlistdns); }

void RouteOperations::DeleteGameRoutes() {
  const Tmyrouters& list = session_.routerlist;
  if (list.empty()) return;
  DeleteInstalledRoutes(routes_, list, GameInterface(list.front()));
}

void RouteOperations::DeleteBypassRoute() { DeleteRoutesByDestination(routes_, session_.routerlist2); }
void RouteOperations::DeleteDefaultRoutes() {
  DeleteRoutesByDestination(routes_, session_.routerlistdef);
}
void RouteOperations::DeleteServerRoute() { DeleteRoutesByDestination(routes_, session_.routerlistip); }
void RouteOperations::DeleteDnsRoutes() { DeleteRoutesByDestination(routes_, session_.routerlistdns); }

}  // namespace dezor
