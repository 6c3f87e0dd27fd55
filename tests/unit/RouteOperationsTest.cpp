/*
 * Checks how lists of route slots are turned into changes of a simulated Windows forwarding table:
 * game routes through the tunnel, the bypass route to a server, DNS routes, and the removal and
 * return of the default route. The operations work on two shared objects, a state that holds the
 * slot lists and the remembered gateway, and a machine that holds the table and counts calls and
 * failures. Most work is in pairs, where a prepare step fills the state and a later step submits
 * it, so the order of calls matters. Comparing the whole table before and after shows that routes
 * of the machine itself are left alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/InterfaceIndex.h"
#include "core/netconfig/RouteOperations.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor {
namespace {

using sim::SimRouteMachine;

// Text that does not parse becomes 0, which is also the destination of a default route. A mistyped
// address in a test would therefore match default routes instead of failing.
std::uint32_t Ip(TextView dotted) { return ParseIpv4(dotted).value_or(0); }

// Compares the destination only, so routes with different masks, gateways or interfaces are
// counted together.
std::size_t CountRoutes(const SimRouteMachine& machine, TextView destination) {
  const auto rows = machine.Routes();
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const Ipv4ForwardRow& row) {
    return row.destination == Ip(destination);
  }));
}

// The result points into the given rows. Keep the vector in a local variable while using it;
// passing the temporary from Routes() directly would leave the pointer dangling.
const Ipv4ForwardRow* FindRoute(const std::vector<Ipv4ForwardRow>& rows, TextView destination,
                                TextView mask) {
  for (const Ipv4ForwardRow& row : rows) {
    if (row.destination == Ip(destination) && row.mask == Ip(mask)) return &row;
  }
  return nullptr;
}

class RouteOperationsTest : public ::testing::Test {
 protected:
  // The lists need their size before GameSlot writes to a slot by index.
  RouteOperationsTest() { state.SizeRouteLists(); }

  // The default gateway is the tunnel address used throughout these tests, which is how a slot is
  // matched to the tunnel's interface.
  void GameSlot(std::size_t slot, TextView destination, TextView mask, TextView gateway = u"10.8.0.2") {
    state.routerlist[slot] = {Text(destination), Text(mask), Text(gateway)};
  }

  RouteState state;
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  RouteOperations operations{state, machine};
};

TEST_F(RouteOperationsTest, GameRoutesGoThroughTheTunnelAndOnlyTheyGoAgain) {
  const std::uint32_t tunnel = machine.AddTunnel(u"10.8.0.2", false);
  // The machine's own route to a destination that a game also lists.
  Ipv4ForwardRow own = machine.ReadForwardTable().rows[0];
  // The copied row keeps its local gateway and interface; only destination and mask change. It
  // thus shares its destination with game slot 0 but not its path.
  own.destination = Ip(u"203.0.113.0");
  own.mask = Ip(u"255.255.255.0");
  machine.AddMachineRoute(own);
  const auto before = machine.Routes();

  GameSlot(0, u"203.0.113.0", u"255.255.255.0");
  GameSlot(1, u"198.51.100.0", u"255.255.255.0");
  GameSlot(3, u"192.0.2.7", u"255.255.255.255");  // slot 2 free: passed over
  operations.AddGameRoutes();

  EXPECT_EQ(machine.createCalls, 3u);
  EXPECT_EQ(machine.failedCreates, 0u) << machine.Dump();
  const auto rows = machine.Routes();
  const Ipv4ForwardRow* game = FindRoute(rows, u"198.51.100.0", u"255.255.255.0");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->nextHop, Ip(u"10.8.0.2"));
  EXPECT_EQ(game->interfaceIndex, tunnel);
  EXPECT_EQ(game->type, 3u);
  EXPECT_EQ(game->protocol, machine.ReadForwardTable().rows[0].protocol);  // the template's
  EXPECT_EQ(game->metric1, machine.ReadForwardTable().rows[0].metric1);
  // The machine's own route and the game's route exist side by side, because they differ in next
  // hop and interface.
  EXPECT_EQ(CountRoutes(machine, u"203.0.113.0"), 2u);

  operations.DeleteGameRoutes();
  EXPECT_EQ(machine.Routes(), before) << machine.Dump();
  EXPECT_EQ(machine.failedDeletes, 0u);
}

// A game list may name a route the tunnel came up with (its class network
// here). Adding it fails as already there; deleting the list takes it with the
// game's own, as the tunnel's end would. Nothing off the tunnel is touched.
TEST_F(RouteOperationsTest, AGameRouteTheTunnelAlreadyHadGoesWithTheGameRoutes) {
  const std::uint32_t tunnel = machine.AddTunnel(u"10.8.0.2", false);
  const auto before = machine.Routes();
  const Ipv4ForwardRow* classRoute = FindRoute(before, u"10.0.0.0", u"255.0.0.0");
  ASSERT_NE(classRoute, nullptr) << machine.Dump();
  ASSERT_EQ(classRoute->interfaceIndex, tunnel);

  GameSlot(0, u"10.0.0.0", u"255.0.0.0");
  GameSlot(1, u"198.51.100.0", u"255.255.255.0");
  operations.AddGameRoutes();
  EXPECT_EQ(machine.failedCreates, 1u) << machine.Dump();
  EXPECT_EQ(CountRoutes(machine, u"10.0.0.0"), 1u);

  operations.DeleteGameRoutes();
  auto expected = before;
  std::erase_if(expected, [&](const Ipv4ForwardRow& row) {
    return row.destination == Ip(u"10.0.0.0") && row.interfaceIndex == tunnel;
  });
  EXPECT_EQ(machine.Routes(), expected) << machine.Dump();
  EXPECT_EQ(machine.failedDeletes, 0u);
}

// With no tunnel up, no interface owns 10.8.0.2. The route is still submitted, so one create call
// is counted; the refusal leaves the table unchanged.
TEST_F(RouteOperationsTest, GameRoutesWithoutTheirTunnelAreSubmittedOnThePlaceholderAndRefused) {
  GameSlot(0, u"203.0.113.0", u"255.255.255.0");
  const auto before = machine.Routes();
  operations.AddGameRoutes();
  EXPECT_EQ(machine.createCalls, 1u);
  EXPECT_EQ(machine.failedCreates, 1u);
  EXPECT_EQ(machine.Routes(), before);
}

// A free first slot marks the whole list as empty, even though slots 1 and 2 are filled. A gap
// further on, like slot 2 in the first test, is merely skipped.
TEST_F(RouteOperationsTest, AListWhoseFirstSlotIsFreeInstallsNothing) {
  machine.AddTunnel(u"10.8.0.2", false);
  GameSlot(1, u"203.0.113.0", u"255.255.255.0");
  GameSlot(2, u"198.51.100.0", u"255.255.255.0");
  operations.AddGameRoutes();
  EXPECT_EQ(machine.createCalls, 0u);
}

// Only slot 0 is submitted. The others each have one bad field: a letter in the destination, a
// trailing space in the mask, no gateway. Parsing is strict, and a bad slot is dropped before any
// create call.
TEST_F(RouteOperationsTest, SlotsThatAreNotAddressesNameNoRoute) {
  machine.AddTunnel(u"10.8.0.2", false);
  GameSlot(0, u"203.0.113.0", u"255.255.255.0");
  GameSlot(1, u"198.51.100.x", u"255.255.255.0");
  GameSlot(2, u"198.51.101.0", u"255.255.255.0 ");
  GameSlot(3, u"198.51.102.0", u"255.255.255.0", u"");
  operations.AddGameRoutes();
  EXPECT_EQ(machine.createCalls, 1u);
}

TEST_F(RouteOperationsTest, NothingIsReadOrWrittenWhenTheSizeQueryFails) {
  machine.AddTunnel(u"10.8.0.2", false);
  GameSlot(0, u"203.0.113.0", u"255.255.255.0");
  machine.sizeQueryError = 8;  // not enough memory
  operations.AddGameRoutes();
  operations.PrepareDefaultRouteRemoval();
  operations.DeleteDefaultRoutes();
  // Both counters are unsigned, so a sum of zero means that neither kind of call was made.
  EXPECT_EQ(machine.createCalls + machine.deleteCalls, 0u);
  EXPECT_TRUE(state.routergwdef.empty());
}

TEST_F(RouteOperationsTest, DeletingByTheDefaultDestinationRemovesEveryDefaultRoute) {
  sim::SimInterface wifi;
  wifi.index = 14;
  wifi.name = u"{B1C2D3E4-0000-4000-8000-000000000014}";
  wifi.address = Ip(u"172.16.0.20");
  wifi.mask = Ip(u"255.255.0.0");
  wifi.gateway = Ip(u"172.16.0.1");
  wifi.metric = 50;
  machine.AddInterface(wifi);
  ASSERT_EQ(CountRoutes(machine, u"0.0.0.0"), 2u);

  // The first row gives the gateway: the sorted read puts the lower next hop first.
  operations.PrepareDefaultRouteRemoval();
  EXPECT_EQ(state.routergwdef, u"172.16.0.1");
  EXPECT_EQ(state.ifindexdef, 14);
  operations.DeleteDefaultRoutes();
  EXPECT_EQ(CountRoutes(machine, u"0.0.0.0"), 0u);
  EXPECT_EQ(machine.failedDeletes, 0u);

  // Without a default route the gateway read before stays: the restore puts
  // the route back where it was.
  operations.PrepareDefaultRouteRemoval();
  EXPECT_EQ(state.routergwdef, u"172.16.0.1");
  EXPECT_EQ(state.ifindexdef, 14);
  // The restore also takes two steps: the first prepares the route from the remembered gateway and
  // interface, the second submits it.
  operations.PrepareDefaultRouteRestore();
  operations.RestoreDefaultRoute();
  const auto rows = machine.ReadForwardTable().rows;
  ASSERT_EQ(CountRoutes(machine, u"0.0.0.0"), 1u);
  // The table is sorted and destination 0 comes first, so this row is the single default route
  // counted above.
  EXPECT_EQ(rows[0].nextHop, Ip(u"172.16.0.1"));
  EXPECT_EQ(rows[0].interfaceIndex, 14u);
  EXPECT_EQ(rows[0].protocol, 3u);
  EXPECT_EQ(rows[0].type, 3u);
}

TEST_F(RouteOperationsTest, EachMatchingSlotDeletesOnceAndASecondDeletionFails) {
  ASSERT_TRUE(operations.PrepareBypassRoute(u"198.51.100.9"));
  operations.AddBypassRoute();
  ASSERT_EQ(CountRoutes(machine, u"198.51.100.9"), 1u);
  // Two slots now name one route. Each slot makes its own delete call: the first removes the
  // route, the second finds nothing and is counted as failed.
  state.routerlist2[1] = state.routerlist2[0];
  operations.DeleteBypassRoute();
  EXPECT_EQ(CountRoutes(machine, u"198.51.100.9"), 0u);
  EXPECT_EQ(machine.deleteCalls, 2u);
  EXPECT_EQ(machine.failedDeletes, 1u);
}

TEST_F(RouteOperationsTest, TheLocalInterfaceComesFromTheArpTableOrElseFromTheDefaultRoute) {
  struct Case {
    const char* what;
    bool gatewayInArp;
    bool otherRowFirst;  // the first row is not a default route
    int ifindexdef;
    Text routergwdef;
  };
  const Case cases[] = {
      {"gateway in the ARP table", true, false, 11, u"192.168.1.1"},
      {"a link without ARP", false, false, 11, u"192.168.1.1"},
      {"no default route and no gateway known", true, true, static_cast<int>(kUnknownInterface), u""},
  };
  for (const Case& c : cases) {
    // The state has to be new for each case, because a gateway found earlier is kept when none is
    // found later. With a shared state the last case would still see 192.168.1.1.
    RouteState fresh;
    SimRouteMachine home = SimRouteMachine::HomeComputer();
    if (!c.gatewayInArp) home.RemoveNeighbour(Ip(u"192.168.1.1"));
    // Row 0 is the default route; deleting it leaves a table whose first row is some other route,
    // so neither gateway nor interface can be learned from it.
    if (c.otherRowFirst) home.DeleteForwardEntry(home.ReadForwardTable().rows[0]);
    RouteOperations freshOperations(fresh, home);
    freshOperations.PrepareDefaultRouteRemoval();
    EXPECT_EQ(fresh.ifindexdef, c.ifindexdef) << c.what;
    EXPECT_EQ(fresh.routergwdef, c.routergwdef) << c.what;
  }
}

TEST_F(RouteOperationsTest, TheBypassRouteGoesOnTheGatewaysInterfaceAndSaysWhetherItWasMade) {
  // A link without ARP: the interface comes from the default route.
  SimRouteMachine home = SimRouteMachine::HomeComputer();
  home.RemoveNeighbour(Ip(u"192.168.1.1"));
  RouteState fresh;
  RouteOperations onHome(fresh, home);
  ASSERT_TRUE(onHome.PrepareBypassRoute(u"198.51.100.9"));
  EXPECT_TRUE(onHome.AddBypassRoute());
  EXPECT_EQ(CountRoutes(home, u"198.51.100.9"), 1u);
  // The count above guarantees that this loop meets the route, so the interface check cannot be
  // passed over silently.
  for (const Ipv4ForwardRow& row : home.ReadForwardTable().rows) {
    if (row.destination == Ip(u"198.51.100.9")) {
      EXPECT_EQ(row.interfaceIndex, 11u);
    }
  }
  // The same route again: Windows refuses it, and it is not reported as made.
  EXPECT_FALSE(onHome.AddBypassRoute());
  EXPECT_EQ(CountRoutes(home, u"198.51.100.9"), 1u);
}

// A machine without interfaces has no gateway to send the server's route through. The preparation
// reports this and leaves the first slot unfilled.
TEST_F(RouteOperationsTest, TheBypassRouteIsNotPreparedWithoutALocalGateway) {
  SimRouteMachine empty;
  RouteOperations onEmpty(state, empty);
  EXPECT_FALSE(onEmpty.PrepareBypassRoute(u"198.51.100.9"));
  EXPECT_TRUE(state.routerlist2[0].destionation.empty());
}

TEST_F(RouteOperationsTest, DnsRoutesTakeTheFirstTwoLocalServersWhateverTheSeparator) {
  struct Case {
    Text localDnsServers;
    Text first;
    Text second;
  };
  const Case cases[] = {
      {u"202.96.128.86,202.96.134.33", u"202.96.128.86", u"202.96.134.33"},
      {u"192.168.1.1 8.8.8.8", u"192.168.1.1", u"8.8.8.8"},  // as DHCP keeps them
      {u"1.1.1.1, 1.0.0.1,9.9.9.9", u"1.1.1.1", u"1.0.0.1"},
      {u"114.114.114.114", u"114.114.114.114", u""},
  };
  for (const Case& c : cases) {
    operations.PrepareDnsRoutes(c.localDnsServers);
    EXPECT_EQ(state.DnsRouteIp1, c.first) << TextToUtf8(c.localDnsServers);
    EXPECT_EQ(state.DnsRouteIp2, c.second) << TextToUtf8(c.localDnsServers);
    EXPECT_EQ(state.routerlistdns[0].destionation, c.first);
    EXPECT_EQ(state.routerlistdns[1].destionation, c.second);
  }
  // No local servers known: the addresses found before stay.
  operations.PrepareDnsRoutes(u"");
  EXPECT_EQ(state.DnsRouteIp1, u"114.114.114.114");
}

TEST_F(RouteOperationsTest, TheHiddenDiagnosticsWriteIndexesAsEightHexDigits) {
  // The text is padded with zeros and uses capital letters: 11 is B, and 65540000 is 3E80FA0.
  EXPECT_EQ(InterfaceIndexText(11), u"0000000B");
  EXPECT_EQ(InterfaceIndexText(65540000), u"03E80FA0");
}

}  // namespace
}  // namespace dezor
