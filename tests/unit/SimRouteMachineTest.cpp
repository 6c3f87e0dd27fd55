#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/Ipv4Text.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor {
namespace {

using sim::SimRouteMachine;

// A malformed literal is recorded as a test failure and then read as 0, so the test goes on but
// cannot pass unnoticed.
std::uint32_t Ip(const char16_t* dotted) {
  const auto address = ParseIpv4(dotted);
  EXPECT_TRUE(address) << TextToUtf8(dotted);
  return address.value_or(0);
}

// Fills a row that CreateForwardEntry accepts when its addresses fit the interface: indirect,
// network management protocol, metric 35. Tests that need another protocol, type or metric change
// the returned row.
Ipv4ForwardRow Route(const char16_t* destination, const char16_t* mask, const char16_t* nextHop,
                     std::uint32_t interfaceIndex) {
  Ipv4ForwardRow row;
  row.destination = Ip(destination);
  row.mask = Ip(mask);
  row.nextHop = Ip(nextHop);
  row.interfaceIndex = interfaceIndex;
  row.type = SimRouteMachine::kTypeIndirect;
  row.protocol = SimRouteMachine::kProtocolNetworkManagement;
  row.metric1 = 35;
  return row;
}

// Compares only destination, mask, next hop and interface. Rows from Route carry metric 35 and
// fixed type and protocol values, so comparing whole rows would miss routes that the machine made
// itself with other values.
bool HasRoute(const SimRouteMachine& machine, const Ipv4ForwardRow& wanted) {
  const auto rows = machine.Routes();
  return std::any_of(rows.begin(), rows.end(), [&](const Ipv4ForwardRow& row) {
    return row.destination == wanted.destination && row.mask == wanted.mask &&
           row.nextHop == wanted.nextHop && row.interfaceIndex == wanted.interfaceIndex;
  });
}

TEST(SimRouteMachineTest, AHomeComputerReadsSortedWithItsDefaultRouteFirst) {
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  const Ipv4ForwardTable table = machine.ReadForwardTable();
  // The size query is expected to fail with this error when there are rows to read; it is the
  // normal answer and not a fault.
  EXPECT_EQ(table.sizeQueryError, kErrorInsufficientBuffer);
  ASSERT_FALSE(table.rows.empty());
  EXPECT_EQ(table.rows[0].destination, 0u);
  EXPECT_EQ(table.rows[0].nextHop, Ip(u"192.168.1.1"));
  EXPECT_EQ(table.rows[0].interfaceIndex, 11u);
  EXPECT_TRUE(std::is_sorted(table.rows.begin(), table.rows.end(),
                             [](const Ipv4ForwardRow& a, const Ipv4ForwardRow& b) {
                               return HostOrder(a.destination) < HostOrder(b.destination);
                             }));
  // The subnet, the loopback and the broadcast routes are there too.
  EXPECT_TRUE(HasRoute(machine, Route(u"192.168.1.0", u"255.255.255.0", u"192.168.1.100", 11)));
  // The loopback route belongs to interface 1, while the subnet and broadcast routes belong to
  // adapter 11.
  EXPECT_TRUE(HasRoute(machine, Route(u"127.0.0.0", u"255.0.0.0", u"127.0.0.1", 1)));
  EXPECT_TRUE(HasRoute(machine, Route(u"192.168.1.255", u"255.255.255.255", u"192.168.1.100", 11)));
  EXPECT_EQ(machine.ReadNeighbourTable(),
            (std::vector<Ipv4NeighbourRow>{{Ip(u"192.168.1.1"), 11}}));
  const auto adapters = machine.ReadAdapters();
  // The loopback interface counts as an adapter too, so the network card is the second entry.
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[1].name, u"{4D36E972-E325-11CE-BFC1-08002BE10318}");
  EXPECT_EQ(adapters[1].firstGateway, Ip(u"192.168.1.1"));
  EXPECT_EQ(adapters[1].addresses, (std::vector<Ipv4Prefix>{{Ip(u"192.168.1.100"), Ip(u"255.255.255.0")}}));
}

TEST(SimRouteMachineTest, TheSizeQueryFailsWithoutRowsOrWhenTold) {
  // A default-constructed machine has no routes, which the size query reports as no data and not
  // as a short buffer.
  SimRouteMachine empty;
  EXPECT_EQ(empty.ReadForwardTable().sizeQueryError, SimRouteMachine::kNoData);
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  // Overrides the answer of the size query. The machine does have routes, so the empty table below
  // comes from the error alone.
  machine.sizeQueryError = 1;
  const Ipv4ForwardTable table = machine.ReadForwardTable();
  EXPECT_EQ(table.sizeQueryError, 1u);
  EXPECT_TRUE(table.rows.empty());
}

TEST(SimRouteMachineTest, CreateAppliesTheRulesOfWindows) {
  struct Case {
    const char* what;
    Ipv4ForwardRow row;
    std::uint32_t result;
  };
  // Valid in all but its protocol, so a refusal can only be due to that field.
  Ipv4ForwardRow localProtocol = Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.1", 11);
  localProtocol.protocol = SimRouteMachine::kProtocolLocal;
  const Case cases[] = {
      {"host route through the gateway", Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.1", 11), 0},
      {"the same route again", Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.1", 11),
       SimRouteMachine::kAlreadyExists},
      {"the same destination on another next hop", Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.7", 11), 0},
      {"on-link through the interface's own address", Route(u"10.1.0.0", u"255.255.0.0", u"192.168.1.100", 11), 0},
      {"on-link with no next hop", Route(u"10.2.0.0", u"255.255.0.0", u"0.0.0.0", 11), 0},
      {"a default route", Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11), SimRouteMachine::kAlreadyExists},
      {"an interface that does not exist", Route(u"9.9.9.9", u"255.255.255.255", u"192.168.1.1", 65540),
       SimRouteMachine::kInvalidParameter},
      {"a next hop off the interface's subnet", Route(u"9.9.9.9", u"255.255.255.255", u"10.0.0.1", 11),
       SimRouteMachine::kInvalidParameter},
      {"a next hop on another interface", Route(u"9.9.9.9", u"255.255.255.255", u"192.168.1.1", 1),
       SimRouteMachine::kInvalidParameter},
      {"a destination outside its mask", Route(u"10.3.0.1", u"255.255.0.0", u"192.168.1.1", 11),
       SimRouteMachine::kInvalidParameter},
      {"a mask with a hole", Route(u"10.0.0.0", u"255.0.255.0", u"192.168.1.1", 11),
       SimRouteMachine::kInvalidParameter},
      {"a protocol other than network management", localProtocol, SimRouteMachine::kInvalidParameter},
  };
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  for (const Case& c : cases) {
    const std::size_t before = machine.Routes().size();
    EXPECT_EQ(machine.CreateForwardEntry(c.row), c.result) << c.what;
    // A refused row must leave the table as it was, and an accepted one adds exactly one row.
    EXPECT_EQ(machine.Routes().size(), before + (c.result == 0 ? 1 : 0)) << c.what;
  }
  EXPECT_EQ(machine.createCalls, std::size(cases));
  // Of the twelve cases four succeed; two are refused as already existing and six as invalid
  // parameters.
  EXPECT_EQ(machine.failedCreates, 8u);
}

TEST(SimRouteMachineTest, DeleteRemovesExactlyTheNamedRouteOnce) {
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  const Ipv4ForwardRow viaGateway = Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.1", 11);
  // Differs from viaGateway in its next hop only, so a delete that matched on destination and mask
  // alone would hit the wrong route.
  const Ipv4ForwardRow viaOther = Route(u"8.8.8.8", u"255.255.255.255", u"192.168.1.7", 11);
  ASSERT_EQ(machine.CreateForwardEntry(viaGateway), 0u);
  ASSERT_EQ(machine.CreateForwardEntry(viaOther), 0u);
  EXPECT_EQ(machine.DeleteForwardEntry(viaGateway), 0u);
  EXPECT_FALSE(HasRoute(machine, viaGateway));
  EXPECT_TRUE(HasRoute(machine, viaOther));
  // The route is gone by now, and the surviving one to the same destination must not be taken in
  // its place.
  EXPECT_EQ(machine.DeleteForwardEntry(viaGateway), SimRouteMachine::kNotFound);
  // Metrics, type and protocol do not name a route.
  Ipv4ForwardRow otherFields = viaOther;
  // The stored row still has metric 35 and the indirect type, so this delete succeeds only if
  // those fields are ignored.
  otherFields.metric1 = 1;
  otherFields.type = SimRouteMachine::kTypeDirect;
  EXPECT_EQ(machine.DeleteForwardEntry(otherFields), 0u);
  EXPECT_FALSE(HasRoute(machine, viaOther));
  // The machine's default route can be deleted, and put back.
  const Ipv4ForwardRow defaultRoute = machine.ReadForwardTable().rows[0];
  EXPECT_EQ(machine.DeleteForwardEntry(defaultRoute), 0u);
  // With the only default route gone, the sorted table starts with some other destination.
  EXPECT_NE(machine.ReadForwardTable().rows[0].destination, 0u);
  EXPECT_EQ(machine.CreateForwardEntry(defaultRoute), 0u);
  // Compares the whole row, so the metric, type and protocol have to survive the round trip as
  // well.
  EXPECT_EQ(machine.ReadForwardTable().rows[0], defaultRoute);
}

TEST(SimRouteMachineTest, ATunnelTakesItsRoutesWithItWhenItGoes) {
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  // Kept to prove that removing the tunnel restores the table exactly, with no route left over or
  // lost.
  const auto before = machine.Routes();
  // With false the tunnel adds no default route of its own.
  const std::uint32_t tunnel = machine.AddTunnel(u"10.8.0.2", false);
  ASSERT_NE(tunnel, 0u);
  EXPECT_EQ(machine.TunnelIndex(), tunnel);
  // The client address is the tunnel's; a game range goes through it on-link.
  const auto addresses = machine.ReadAddressTable();
  EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(), [&](const Ipv4AddressRow& row) {
    return row.address == Ip(u"10.8.0.2") && row.interfaceIndex == tunnel;
  }));
  EXPECT_TRUE(HasRoute(machine, Route(u"10.0.0.0", u"255.0.0.0", u"10.8.0.2", tunnel)));
  EXPECT_EQ(machine.CreateForwardEntry(Route(u"203.0.113.0", u"255.255.255.0", u"10.8.0.2", tunnel)), 0u);
  // No neighbour behind a point-to-point tunnel.
  EXPECT_EQ(machine.CreateForwardEntry(Route(u"203.0.114.0", u"255.255.255.0", u"10.8.0.1", tunnel)),
            SimRouteMachine::kInvalidParameter);
  machine.RemoveTunnels();
  // Covers the route created by hand above as well: it went through the tunnel, so it must vanish
  // with it.
  EXPECT_EQ(machine.Routes(), before) << machine.Dump();
  EXPECT_EQ(machine.ReadAdapters().size(), 2u);
  EXPECT_EQ(machine.TunnelIndex(), std::nullopt);
  // An index of 0 means that no tunnel was made, here because the address cannot be parsed.
  EXPECT_EQ(machine.AddTunnel(u"not an address", false), 0u);
}

TEST(SimRouteMachineTest, ATunnelWithTheRemoteGatewayAddsADefaultRouteThatSortsFirst) {
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  const std::uint32_t tunnel = machine.AddTunnel(u"10.8.0.2", true);
  const Ipv4ForwardTable table = machine.ReadForwardTable();
  ASSERT_GE(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].destination, 0u);
  // Both default routes have destination 0, so sorting by destination cannot separate them; the
  // tunnel's must still come ahead of the one through adapter 11.
  EXPECT_EQ(table.rows[0].interfaceIndex, tunnel);
  EXPECT_EQ(table.rows[1].destination, 0u);
  EXPECT_EQ(table.rows[1].interfaceIndex, 11u);
}

TEST(SimRouteMachineTest, TheDumpNamesEveryRouteInterfaceAndNeighbour) {
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  const std::string dump = machine.Dump();
  // The heading must state the same number of routes that Routes returns.
  EXPECT_NE(dump.find("routes (" + std::to_string(machine.Routes().size()) + "):"), std::string::npos);
  // The preset default route has metric 25, unlike the 35 that Route puts in its rows.
  EXPECT_NE(dump.find("0.0.0.0/0.0.0.0 via 192.168.1.1 if 11 metric 25 type 4 proto 3"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("11 {4D36E972-E325-11CE-BFC1-08002BE10318} 192.168.1.100/255.255.255.0 gateway "
                      "192.168.1.1"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("arp:\n  192.168.1.1 if 11"), std::string::npos) << dump;
}

}  // namespace
}  // namespace dezor
