// Windows' rules for a route to be created, on rows Windows accepts and rows
// that break one rule each (a mask or an address in the wrong byte order, the
// placeholder interface indexes, a gateway off the interface's network, a
// metric under the interface's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Ipv4Text.h"
#include "platform/sim/RouteRowRules.h"

namespace dezor::sim {
namespace {

// An address from its dotted quad, for the cases below.
std::uint32_t Ip(std::u16string_view dotted) { return ParseIpv4(dotted).value(); }

constexpr std::uint32_t kEthernet = 11;
// These indexes also appear as numbers in the expected messages below, so changing one means
// changing those texts too.
constexpr std::uint32_t kTunnel = 27;

// A machine on a home network with a dial-up tunnel up: the tunnel's address
// is a host address, as RAS gives it.
std::vector<RouteInterface> Machine() {
  return {
      {kEthernet, {{Ip(u"192.168.1.23"), Ip(u"255.255.255.0")}}, 10},
      {kTunnel, {{Ip(u"10.8.0.6"), Ip(u"255.255.255.255")}}, 26},
  };
}

// Builds a row that differs from a valid one only in what the caller passes. The protocol is fixed
// at 3, so a case about the protocol has to change it afterwards.
Ipv4ForwardRow Row(std::uint32_t destination, std::uint32_t mask, std::uint32_t nextHop,
                   std::uint32_t interfaceIndex, std::uint32_t type, std::uint32_t metric) {
  Ipv4ForwardRow row;
  row.destination = destination;
  row.mask = mask;
  row.nextHop = nextHop;
  row.interfaceIndex = interfaceIndex;
  row.type = type;
  row.protocol = 3;
  row.metric1 = metric;
  return row;
}

const std::uint32_t kHostMask = Ip(u"255.255.255.255");
const std::uint32_t kMask24 = Ip(u"255.255.255.0");

// The rows sit on the edges of the rules: metrics 26 and 10 equal those of their interfaces, a
// next hop may be the interface's own address or absent, and a route through a gateway passes with
// type 3 as well as type 4.
TEST(RouteRowRulesTest, AcceptsOnLinkAndGatewayRoutes) {
  const struct {
    const char* what;
    Ipv4ForwardRow row;
  } cases[] = {
      {"game range on the tunnel, next hop the tunnel's own address",
       Row(Ip(u"203.0.113.0"), kMask24, Ip(u"10.8.0.6"), kTunnel, 3, 35)},
      {"on-link route with no next hop", Row(Ip(u"203.0.113.0"), kMask24, 0, kTunnel, 3, 26)},
      {"server host route through the local gateway, typed direct",
       Row(Ip(u"198.51.100.7"), kHostMask, Ip(u"192.168.1.1"), kEthernet, 3, 10)},
      {"default route put back through the local gateway",
       Row(0, 0, Ip(u"192.168.1.1"), kEthernet, 4, 35)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RouteRowProblem(c.row, Machine()), "") << c.what;
  }
}

TEST(RouteRowRulesTest, NamesTheFirstRuleARowBreaks) {
  const std::uint32_t gateway = Ip(u"192.168.1.1");
  const struct {
    const char* what;
    Ipv4ForwardRow row;
    std::string problem;
  } cases[] = {
      {"mask in host byte order",
       Row(Ip(u"203.0.113.0"), Ip(u"0.255.255.255"), gateway, kEthernet, 4, 10),
       "the mask 0.255.255.255 is not a subnet mask"},
      {"mask with a hole", Row(Ip(u"10.0.0.0"), Ip(u"255.0.255.0"), gateway, kEthernet, 4, 10),
       "the mask 255.0.255.0 is not a subnet mask"},
      {"destination in host byte order",
       Row(Ip(u"0.113.0.203"), kMask24, gateway, kEthernet, 4, 10),
       "the destination 0.113.0.203 has bits outside the mask 255.255.255.0"},
      {"multicast destination", Row(Ip(u"239.1.2.0"), kMask24, gateway, kEthernet, 4, 10),
       "the destination 239.1.2.0 is a multicast address"},
      {"protocol of a local route",
       [&] {
         // Starts from a valid row and changes the protocol alone, since Row takes no protocol.
         Ipv4ForwardRow row = Row(Ip(u"203.0.113.0"), kMask24, gateway, kEthernet, 4, 10);
         row.protocol = 2;
         return row;
       }(),
       "the protocol is 2, not 3 (network management)"},
      {"invalid type", Row(Ip(u"203.0.113.0"), kMask24, gateway, kEthernet, 2, 10),
       "the type is 2, neither 3 (direct) nor 4 (indirect)"},
      {"placeholder index of a game route",
       Row(Ip(u"203.0.113.0"), kMask24, Ip(u"10.8.0.6"), 65540000, 3, 35),
       "no interface has the index 65540000"},
      {"placeholder index of a local route", Row(0, 0, gateway, 65540, 3, 35),
       "no interface has the index 65540"},
      {"gateway off the interface's network",
       Row(Ip(u"198.51.100.7"), kHostMask, Ip(u"192.168.2.1"), kEthernet, 4, 10),
       "the next hop 192.168.2.1 is not on a network of interface 11"},
      {"gateway route on the tunnel's host address",
       Row(Ip(u"203.0.113.0"), kMask24, Ip(u"10.8.0.1"), kTunnel, 4, 35),
       "the next hop 10.8.0.1 is not on a network of interface 27"},
      {"metric under the interface's",
       Row(Ip(u"203.0.113.0"), kMask24, Ip(u"10.8.0.6"), kTunnel, 3, 25),
       "the metric 25 is below the metric 26 of interface 27"},
  };
  for (const auto& c : cases) {
    // The whole message is compared, wording and numbers included. A rule that is reworded, or
    // checked in another order so that a different one answers first, shows up here.
    EXPECT_EQ(RouteRowProblem(c.row, Machine()), c.problem) << c.what;
  }
}

}  // namespace
}  // namespace dezor::sim
