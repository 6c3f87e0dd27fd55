// The main window's network services over the real network side: the create
// step's sizing reaches the route lists the composites use, and the set-up
// step's reading of the local DNS servers puts the DNS switch at "as found".
#include <gtest/gtest.h>

#include "core/ui/MainWindowNetworkServices.h"
#include "support/SimulatedNetworkSide.h"

namespace dezor {
namespace {

using test::kEthernetAdapter;
using test::kEthernetDnsServers;

struct NetworkSide : test::SimulatedNetworkSide {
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
  EXPECT_EQ(side.network.Dns().LocalInterfaceKey, kEthernetAdapter);
  EXPECT_EQ(side.network.Dns().LocalDnsServers, kEthernetDnsServers);

  // Servers switched meanwhile: a later showing's reading takes them neither
  // for the adapter's own nor for servers as found.
  side.session.DnsServers = u"8.8.8.8";
  side.network.ApplyNetworkOnConnected(RoutingChoice{});
  ASSERT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::Switched);
  side.windowServices.getlocaldns();
  EXPECT_EQ(side.network.Dns().DnsSwitchState, DnsSwitchPosition::Switched);
  EXPECT_EQ(side.network.Dns().LocalDnsServers, kEthernetDnsServers);
}

}  // namespace
}  // namespace dezor
