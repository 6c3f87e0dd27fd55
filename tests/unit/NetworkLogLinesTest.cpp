// What the diagnostics log tells a support engineer about the network side:
// one line per composite (gateway, interface, routes added and removed, the
// refusals with the system's numbers, what the client keeps changed), one
// line per DNS write (adapter, before and after), and the program and
// Windows versions at start.
#include <gtest/gtest.h>

#include "core/base/Ipv4Text.h"
#include "core/diagnostics/ProgramVersion.h"
#include "core/diagnostics/StartLine.h"
#include "support/SimulatedNetworkSide.h"

namespace dezor {
namespace {

using test::kEthernetAdapter;
constexpr TextView kServerName = u"vpn1.example.net";
constexpr TextView kServer = u"203.0.113.10";

std::uint32_t Ip(TextView dotted) { return ParseIpv4(dotted).value_or(0); }

struct LoggedMachine : test::SimulatedNetworkSide {
  LoggedMachine() {
    facts.SetHostAddress(Text(kServerName), Text(kServer));
    // The machine routes to the line server itself, as the client would.
    Ipv4ForwardRow own;
    own.destination = Ip(kServer);
    own.mask = Ip(u"255.255.255.255");
    own.nextHop = Ip(u"192.168.1.1");
    own.interfaceIndex = 11;
    own.type = 3;
    own.protocol = 3;
    table.AddMachineRoute(own);
    network.Routing().SizeRouteLists();
    session.Options.StopLocalNetwork = Switch::On;
    session.BypassIp = u"198.51.100.9";
    session.DnsServers = u"8.8.8.8";
  }
};

TEST(NetworkLogLinesTest, EachCompositeAndEachDnsWriteHasItsLine) {
  LoggedMachine m;
  m.network.getlocaldns();
  m.network.PrepareRoutesBeforeDial(kServerName, RoutingChoice{});
  m.network.ApplyNetworkOnConnected(RoutingChoice{});
  m.network.RestoreNetworkOnDisconnect();
  m.network.RestoreNetworkOnExit();

  EXPECT_EQ(m.Lines("network"),
            (std::vector<Text>{
                // The bypass route and the two DNS host routes go in, the
                // default route goes, the server's route is the machine's own.
                u"PrepareRoutesBeforeDial: gateway 192.168.1.1 on interface 11; routes added 3, removed 1, "
                u"refused 1 (error 5010 x1); the client now keeps 3 routes of its own and 1 of the machine's "
                u"removed",
                u"ApplyNetworkOnConnected: gateway 192.168.1.1 on interface 11; routes added 0, removed 0, "
                u"refused 0; the client now keeps 3 routes of its own and 1 of the machine's removed",
                // The server's route goes by its destination, the machine's
                // own with it; the journal keeps it to put back.
                u"RestoreNetworkOnDisconnect: gateway 192.168.1.1 on interface 11; routes added 0, removed 3, "
                u"refused 0; the client now keeps 1 routes of its own and 2 of the machine's removed",
                // The default route back, the bypass route gone; the undo
                // that follows the composite puts the server's route back.
                u"RestoreNetworkOnExit: gateway 192.168.1.1 on interface 11; routes added 1, removed 1, "
                u"refused 0; the client now keeps 0 routes of its own and 1 of the machine's removed",
            }));
  EXPECT_EQ(m.Lines("dns"),
            (std::vector<Text>{
                u"DNS servers of adapter {4D36E972-E325-11CE-BFC1-08002BE10318}: 202.96.128.86,202.96.134.33 -> "
                u"8.8.8.8",
                u"DNS servers of adapter {4D36E972-E325-11CE-BFC1-08002BE10318}: 8.8.8.8 -> "
                u"202.96.128.86,202.96.134.33",
            }));
  EXPECT_EQ(m.table.Routes(), LoggedMachine().table.Routes()) << "all put back";
}

TEST(NetworkLogLinesTest, ADnsWriteTheSystemRefusesIsLoggedAsSuch) {
  LoggedMachine m;
  m.network.getlocaldns();
  m.registry.FailWrites({RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(kEthernetAdapter)});
  m.network.ApplyNetworkOnConnected(RoutingChoice{});
  EXPECT_EQ(m.Lines("dns"), (std::vector<Text>{u"DNS servers of adapter {4D36E972-E325-11CE-BFC1-08002BE10318} not "
                                               u"written: 202.96.128.86,202.96.134.33 -> 8.8.8.8"}));
}

TEST(NetworkLogLinesTest, TheStartLineNamesTheProgramAndWindows) {
  EXPECT_EQ(kProgramVersion, u"2.1");
  sim::SimSystemFacts facts;
  struct Case {
    const char* what;
    Text windows;
    bool windows64;
    bool simulated;
    Text line;
  };
  const Case cases[] = {
      {"64-bit Windows 10", u"Windows 10.0 build 19045", true, false,
       u"Dezor 2.1 started on Windows 10.0 build 19045 (64-bit Windows)"},
      {"Windows 7 with its service pack, simulated network", u"Windows 6.1 build 7601 Service Pack 1", false, true,
       u"Dezor 2.1 started on Windows 6.1 build 7601 Service Pack 1 (32-bit Windows), simulated network"},
      {"a version that cannot be read", u"", true, false,
       u"Dezor 2.1 started on an unknown Windows version (64-bit Windows)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    facts.SetWindowsVersion(c.windows);
    facts.SetWindows64(c.windows64);
    EXPECT_EQ(StartLine(kProgramVersion, facts, c.simulated), c.line);
  }
}

}  // namespace
}  // namespace dezor
