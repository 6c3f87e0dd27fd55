// The main window's network services over the real network side: the create
// step's sizing reaches the route lists the composites use, and the set-up
// step's reading of the local DNS servers puts the DNS switch at "as found".
#include <gtest/gtest.h>

#include "core/netconfig/MachineNetwork.h"
#include "core/netconfig/NameServerStore.h"
#include "core/ui/MainWindowNetworkServices.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/SimSystemFacts.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

constexpr TextView kEthernet = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr TextView kOwnServers = u"202.96.128.86,202.96.134.33";

struct NetworkSide {
  NetworkSide() {
    registry.Set({RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(kEthernet)}, u"NameServer",
                 Text(kOwnServers));
  }

  sim::VirtualEventLoop loop;
  sim::SimRas ras{loop};
  sim::SimRouteMachine table = sim::SimRouteMachine::HomeComputer();
  sim::SimRegistry registry;
  sim::SimServices services{loop};
  sim::SimSystemFacts facts;
  sim::MemoryLog log;
  Session session;
  MachineNetwork network{session, MachineNetworkPorts{
                                        .routes = table,
                                        .ras = ras,
                                        .registry = registry,
                                        .services = services,
                                        .systemFacts = facts,
                                        .loop = loop,
                                        .log = log,
                                        .journalKey = {RegistryRoot::LocalMachine, u"SOFTWARE\\netjournal"},
                                        .tunnelClientAddress = [] { return Text(); },
                                    }};
  MainWindowNetworkServices windowServices{network};
};

TEST(MainWindowNetworkServicesTest, TheCreateStepSizesEveryRouteListOfTheNetworkSide) {
  NetworkSide side;
  const RouteState& routing = side.network.Routing();
  side.windowServices.SizeRouteLists();
  for (const Tmyrouters* list : {&routing.routerlist, &routing.routerlist2, &routing.routerlistdef,
                                 &routing.routerlistdef2, &routing.routerlistip, &routing.routerlistdns}) {
    EXPECT_EQ(list->size(), kRouteListSlots);
  }
}

TEST(MainWindowNetworkServicesTest, TheSetUpStepsReadingLeavesTheDnsSwitchAsFoundOnce) {
  NetworkSide side;
  EXPECT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::Unset);
  side.windowServices.getlocaldns();
  EXPECT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::AsFound);
  EXPECT_EQ(side.network.Dns().LocalInterfaceKey, kEthernet);
  EXPECT_EQ(side.network.Dns().LocalDnsServers, kOwnServers);

  // Servers switched meanwhile: a later showing's reading takes them neither
  // for the adapter's own nor for servers as found.
  side.session.DnsServers = u"8.8.8.8";
  side.network.ApplyNetworkOnConnected(RoutingChoice{});
  ASSERT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::Switched);
  side.windowServices.getlocaldns();
  EXPECT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::Switched);
  EXPECT_EQ(side.network.Dns().LocalDnsServers, kOwnServers);
}

}  // namespace
}  // namespace dezor
