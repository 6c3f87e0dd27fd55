/*
 * Sets up the simulated home computer's network state, keeps a copy of the finished routing table,
 * and on a restart puts that copy back while the registry and services are left as they are.
 */
#include "support/HomeMachine.h"

#include <utility>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/L2tpPrerequisites.h"
#include "core/netconfig/NameServerStore.h"

namespace dezor::test {

RegistryKey AdapterKey(TextView adapter) {
  return {RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(adapter)};
}

RegistryKey RasManKey() { return {RegistryRoot::LocalMachine, Text(kRasManParametersKey)}; }

HomeMachine::HomeMachine(sim::VirtualEventLoop& loop, Text ethernetNameServer)
    : ras(loop), services(loop) {
  table.AddNeighbour(Ip(kHomeRouter), kHomeEthernetIndex);
  Ipv4ForwardRow own;
  own.destination = Ip(kHomeOwnGameRoute);
  own.mask = Ip(kHomeOwnGameRouteMask);
  own.nextHop = Ip(kHomeRouter);
  own.interfaceIndex = kHomeEthernetIndex;
  own.type = 4;
  own.protocol = 3;
  own.metric1 = 35;
  table.AddMachineRoute(own);
  registry.Set(AdapterKey(kHomeEthernet), u"NameServer", std::move(ethernetNameServer));
  registry.Set(AdapterKey(kHomeEthernet), u"DhcpNameServer", Text(kHomeRouter));
  registry.Set(RasManKey(), u"RouterType", std::uint32_t{7});
  services.AddWindowsRasServices();
  ras.AddEntry(u"Office", sim::SimRas::Entry{});  // another program's entry
  // Copied only after the neighbour and the machine's own route are in the table, so both come
  // back on Restart(); a route added to the table later is lost there.
  atBoot = table;
}

void HomeMachine::Restart() {
  ras.Restart();
  table = atBoot;
  routes.Sync();
}

}  // namespace dezor::test
