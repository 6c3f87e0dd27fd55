/*
 * Runs the network configuration through simulated dials, disconnects and exits, then compares the
 * routing table, the state flags and the DNS calls with what each sequence must leave behind. The
 * fixture connects one NetworkConfiguration to a session, a simulated home computer, host-name
 * facts and a log; its DNS steps are callbacks that only note their names. A full cycle prepares
 * routes before the dial, adds the tunnel, applies the network, restores on disconnect and
 * restores on exit. Flags in the route state carry over between these calls, so what a call does
 * depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "core/base/Ipv4Text.h"
#include "core/lines/IniDocument.h"
#include "core/netconfig/NetworkConfiguration.h"
#include "core/session/Session.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRouteMachine.h"
#include "platform/sim/SimSystemFacts.h"

namespace dezor {
namespace {

using sim::SimRouteMachine;

constexpr TextView kClientAddress = u"10.8.0.2";
constexpr TextView kServerName = u"vpn1.example.net";
constexpr TextView kServerAddress = u"203.0.113.10";

std::uint32_t Ip(TextView dotted) { return ParseIpv4(dotted).value_or(0); }

// What names a route for Windows: destination, mask, next hop, interface.
using RouteIdentity = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

// Two tables compare equal when they hold the same routes in any order. The multiset keeps
// duplicates, so a route left in twice shows as a difference. Metrics, type and protocol are left
// out and need checks of their own.
std::multiset<RouteIdentity> Identities(const std::vector<Ipv4ForwardRow>& rows) {
  std::multiset<RouteIdentity> identities;
  for (const Ipv4ForwardRow& row : rows) {
    identities.insert({row.destination, row.mask, row.nextHop, row.interfaceIndex});
  }
  return identities;
}

// Routes to `destination` (any mask) on `interfaceIndex` through `nextHop`.
std::size_t Count(const SimRouteMachine& machine, TextView destination, TextView nextHop = {},
                  std::uint32_t interfaceIndex = 0) {
  const auto rows = machine.Routes();
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const Ipv4ForwardRow& row) {
    return row.destination == Ip(destination) && (nextHop.empty() || row.nextHop == Ip(nextHop)) &&
           (interfaceIndex == 0 || row.interfaceIndex == interfaceIndex);
  }));
}

// A routing table whose reads or writes fail by throwing, as a broken
// system library might.
class ThrowingRoutes final : public RoutePort {
 public:
  explicit ThrowingRoutes(RoutePort& routes) : routes_(routes) {}
  // Tests switch this in mid-run. While it is set, reading, adding and deleting forward rows
  // throw, but addresses, neighbours and adapters can still be read.
  bool throwing = false;

  Ipv4ForwardTable ReadForwardTable() override {
    Fail();
    return routes_.ReadForwardTable();
  }
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override {
    // Throwing before the call is passed on keeps the simulated machine's create and delete
    // counters at zero, which the failure test checks.
    Fail();
    return routes_.CreateForwardEntry(row);
  }
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override {
    Fail();
    return routes_.DeleteForwardEntry(row);
  }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return routes_.ReadAddressTable(); }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return routes_.ReadNeighbourTable(); }
  std::vector<AdapterReport> ReadAdapters() override { return routes_.ReadAdapters(); }

 private:
  void Fail() const {
    if (throwing) throw std::runtime_error("routing table unavailable");
  }
  RoutePort& routes_;
};

class NetworkConfigurationTest : public ::testing::Test {
 protected:
  // All members, `network` included, are already built when this body runs. The session is filled
  // in afterwards, and tests keep changing its options between calls, so the network has to read
  // them at each call.
  NetworkConfigurationTest() {
    network.State().SizeRouteLists();
    session.Options.StopLocalNetwork = Switch::Off;
    session.BypassIp = u"198.51.100.9";
    // The wow section yields three routes, the number that the create counter is checked against.
    // In the broken section the first entry has no destination and the second is valid, which
    // shows whether a valid entry is still used after a bad one.
    session.RouteCatalogue = std::make_shared<IniDocument>(Text(
        u"[全部游戏]\n"
        u"[wow]\n"
        u"1 = 198.18.1.0|255.255.255.0\n"
        u"2 = 198.18.2.0|255.255.255.0\n"
        u"3 = 198.18.3.128|255.255.255.128\n"
        u"[broken]\n"
        u"1 = |255.255.255.0\n"
        u"2 = 198.18.2.0|255.255.255.0\n"));
    facts.SetHostAddress(Text(kServerName), Text(kServerAddress));
  }

  // The callbacks capture the fixture and read its members when they are called, so a later change
  // to tunnelUp or localDnsServers reaches a network that is already built. While the tunnel is
  // down the client address is empty text.
  NetworkConfigurationParts Parts() {
    return {facts,
            log,
            [this] { return tunnelUp ? Text(kClientAddress) : Text(); },
            [this] { dnsCalls.push_back("apply"); },
            [this] { dnsCalls.push_back("restore"); },
            [this] { dnsCalls.push_back("restore local"); },
            {},
            [this] { return localDnsServers; }};
  }

  // The connect handler, then the dial comes up and the monitor sees it.
  void Connect(const RoutingChoice& choice) {
    network.PrepareRoutesBeforeDial(kServerName, choice);
    machine.AddTunnel(kClientAddress, !choice.gameOnlyMode);
    tunnelUp = true;
    network.ApplyNetworkOnConnected(choice);
  }
  // A disconnect: the tunnel goes (`tunnelGoesFirst`) before the restore or after it.
  void Disconnect(bool tunnelGoesFirst = true) {
    // Both orders occur in the tests. With the tunnel gone first, the restore gets an empty client
    // address and has to remove routes without it; otherwise the tunnel is still there during the
    // restore and is dropped afterwards.
    if (tunnelGoesFirst) DropTunnel();
    network.RestoreNetworkOnDisconnect();
    DropTunnel();
  }
  void DropTunnel() {
    machine.RemoveTunnels();
    tunnelUp = false;
  }

  Session session;
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  ThrowingRoutes routes{machine};
  sim::SimSystemFacts facts;
  sim::MemoryLog log;
  std::vector<std::string> dnsCalls;
  bool tunnelUp = false;
  // The local adapter's own servers, as the DNS switch read them.
  Text localDnsServers = u"202.96.128.86,202.96.134.33";
  // Has to stay below session, routes, facts and log: members are initialised in the order they
  // are declared, and this initialiser uses all four.
  NetworkConfiguration network{session, routes, Parts()};
  // Refers to the live state, so a flag read after a call shows what that call did.
  const RouteState& state = network.State();

  const RoutingChoice allTraffic{false, u"全部游戏"};
  const RoutingChoice wow{true, u"wow"};
};

TEST_F(NetworkConfigurationTest, StopLocalFirstConnectDisconnectAndExit) {
  const auto before = Identities(machine.Routes());
  session.Options.StopLocalNetwork = Switch::On;

  network.PrepareRoutesBeforeDial(kServerName, allTraffic);
  // All-traffic mode adds a host route for the bypass address through the home gateway. The
  // game-only tests below expect no such route.
  EXPECT_EQ(Count(machine, u"198.51.100.9", u"192.168.1.1", 11), 1u) << machine.Dump();
  EXPECT_EQ(Count(machine, u"0.0.0.0"), 0u) << machine.Dump();
  // Gateway and interface must be noted while the default route is still there, because the host
  // routes and the later restore need them after it has gone.
  EXPECT_EQ(state.routergwdef, u"192.168.1.1");
  EXPECT_EQ(state.ifindexdef, 11);
  for (TextView host : {TextView(u"202.96.128.86"), TextView(u"202.96.134.33"), kServerAddress}) {
    EXPECT_EQ(Count(machine, host, u"192.168.1.1", 11), 1u) << TextToUtf8(host) << machine.Dump();
  }
  EXPECT_EQ(std::make_tuple(state.BypassRouteAdded, state.DefaultRouteRemoved,
                            state.DnsRoutesAdded, state.LineRouteAdded),
            std::make_tuple(1, 1, 1, 1));

  machine.AddTunnel(kClientAddress, true);
  tunnelUp = true;
  network.ApplyNetworkOnConnected(allTraffic);
  EXPECT_EQ(state.GameRoutesAdded, 0);  // all traffic: no game routes
  Disconnect();
  // A disconnect removes the host routes for both DNS servers and the line server. The default
  // route stays out and the bypass route stays in until the exit.
  for (TextView host : {TextView(u"202.96.128.86"), TextView(u"202.96.134.33"), kServerAddress}) {
    EXPECT_EQ(Count(machine, host), 0u) << TextToUtf8(host);
  }
  EXPECT_EQ(Count(machine, u"0.0.0.0"), 0u) << "stop-local keeps the machine off its default route";
  EXPECT_EQ(Count(machine, u"198.51.100.9"), 1u);
  EXPECT_EQ(dnsCalls, (std::vector<std::string>{"apply", "restore"}));

  network.RestoreNetworkOnExit();
  EXPECT_EQ(Identities(machine.Routes()), before) << machine.Dump();
  // The identities compared above ignore type and protocol, so the restored default row is checked
  // for them separately.
  const Ipv4ForwardRow restored = machine.ReadForwardTable().rows[0];
  EXPECT_EQ(restored.destination, 0u);
  EXPECT_EQ(restored.protocol, 3u);
  EXPECT_EQ(restored.type, 3u);
  EXPECT_EQ(std::make_tuple(state.BypassRouteAdded, state.DefaultRouteRemoved), std::make_tuple(0, 0));
  EXPECT_EQ(dnsCalls.back(), "restore");
}

TEST_F(NetworkConfigurationTest, StopLocalSwitchedOffPutsTheDefaultRouteBackBeforeTheNextDial) {
  struct Case {
    const char* what;
    bool disconnectedBetween;
  };
  // Without a disconnect in between, the second prepare must itself take out the DNS and server
  // host routes as well as put the default route back.
  for (const Case c : {Case{"after a disconnect", true}, Case{"straight from the first connect", false}}) {
    SCOPED_TRACE(c.what);
    Session fresh;
    fresh.Options.StopLocalNetwork = Switch::On;
    fresh.BypassIp = session.BypassIp;
    SimRouteMachine home = SimRouteMachine::HomeComputer();
    const auto before = Identities(home.Routes());
    // This network has its own session and machine but shares the fixture's facts, log and DNS
    // callbacks through Parts().
    NetworkConfiguration freshNetwork(fresh, home, Parts());
    freshNetwork.State().SizeRouteLists();
    freshNetwork.PrepareRoutesBeforeDial(kServerName, wow);
    ASSERT_EQ(Count(home, u"0.0.0.0"), 0u);
    if (c.disconnectedBetween) freshNetwork.RestoreNetworkOnDisconnect();

    fresh.Options.StopLocalNetwork = Switch::Off;
    freshNetwork.PrepareRoutesBeforeDial(kServerName, wow);
    EXPECT_EQ(Count(home, u"0.0.0.0", u"192.168.1.1", 11), 1u) << home.Dump();
    // Equality with the starting table also shows that no host route is left over and that
    // game-only mode added no bypass route.
    EXPECT_EQ(Identities(home.Routes()), before) << home.Dump();
    const RouteState& freshState = freshNetwork.State();
    EXPECT_EQ(std::make_tuple(freshState.DefaultRouteRemoved, freshState.DnsRoutesAdded, freshState.LineRouteAdded),
              std::make_tuple(0, 0, 0));
  }
}

TEST_F(NetworkConfigurationTest, AStopLocalOptionNotReadNeitherRemovesNorPutsBack) {
  // Never read: the default route stays and no host route is added.
  session.Options.StopLocalNetwork = Switch::Unset;
  // Unset is a third value beside On and Off: a prepare then neither removes the default route nor
  // restores one removed earlier.
  network.PrepareRoutesBeforeDial(kServerName, wow);
  EXPECT_EQ(Count(machine, u"0.0.0.0", u"192.168.1.1", 11), 1u) << machine.Dump();
  EXPECT_EQ(Count(machine, kServerAddress), 0u);

  // Removed while on; the next dial with the option not read leaves it removed.
  session.Options.StopLocalNetwork = Switch::On;
  network.PrepareRoutesBeforeDial(kServerName, wow);
  ASSERT_EQ(Count(machine, u"0.0.0.0"), 0u);
  network.RestoreNetworkOnDisconnect();
  session.Options.StopLocalNetwork = Switch::Unset;
  network.PrepareRoutesBeforeDial(kServerName, wow);
  EXPECT_EQ(Count(machine, u"0.0.0.0"), 0u) << machine.Dump();
  EXPECT_EQ(Count(machine, kServerAddress), 0u);
  EXPECT_EQ(state.DefaultRouteRemoved, 1);

  // The exit goes by what was removed, not by the option: DefaultRouteRemoved is still 1, so the
  // route comes back although the option is Unset.
  network.RestoreNetworkOnExit();
  EXPECT_EQ(Count(machine, u"0.0.0.0", u"192.168.1.1", 11), 1u) << machine.Dump();
}

TEST_F(NetworkConfigurationTest, OneLocalDnsServerGivesOneDnsHostRoute) {
  session.Options.StopLocalNetwork = Switch::On;
  localDnsServers = u"114.114.114.114";
  const std::size_t routesBefore = machine.Routes().size();
  network.PrepareRoutesBeforeDial(kServerName, wow);
  // The DNS route list has a slot for a second server. With one server it stays empty and must not
  // turn into a route.
  EXPECT_TRUE(state.routerlistdns[1].destionation.empty());
  EXPECT_EQ(Count(machine, u"114.114.114.114", u"192.168.1.1", 11), 1u);
  // One DNS host route and the server's, less the default route.
  EXPECT_EQ(machine.Routes().size(), routesBefore + 2 - 1) << machine.Dump();
}

TEST_F(NetworkConfigurationTest, TheBypassRouteSurvivesDisconnectsAndModeChangesUntilExit) {
  Connect(allTraffic);
  ASSERT_EQ(Count(machine, u"198.51.100.9", u"192.168.1.1", 11), 1u);
  Disconnect();
  // The game-only connection in the middle must neither remove the bypass route nor make the next
  // all-traffic connect add it again.
  Connect(wow);
  Disconnect(false);
  Connect(allTraffic);
  Disconnect();
  EXPECT_EQ(Count(machine, u"198.51.100.9"), 1u);
  // A second add of the same route would have been refused as a duplicate.
  EXPECT_EQ(machine.failedCreates, 0u) << "the bypass route is added once per run";
  network.RestoreNetworkOnExit();
  EXPECT_EQ(Count(machine, u"198.51.100.9"), 0u);
}

TEST_F(NetworkConfigurationTest, GameRoutesGoInOncePerConnectionAndOutAtEachDisconnect) {
  const auto before = Identities(machine.Routes());
  Connect(wow);
  const std::uint32_t tunnel = *machine.TunnelIndex();
  EXPECT_EQ(Count(machine, u"198.18.1.0", kClientAddress, tunnel), 1u) << machine.Dump();
  EXPECT_EQ(Count(machine, u"198.18.3.128", kClientAddress, tunnel), 1u);
  EXPECT_EQ(machine.createCalls, 3u);
  network.ApplyNetworkOnConnected(wow);  // the other monitor finds it up too
  // GameRoutesAdded is already 1, so the second apply adds no routes and the counter stays at the
  // three wow entries. The DNS step has no such guard and runs again.
  EXPECT_EQ(machine.createCalls, 3u);
  EXPECT_EQ(dnsCalls, (std::vector<std::string>{"apply", "apply"}));

  // Each pass starts connected and ends connected again, so both disconnect orders are tried and
  // the exit below meets live game routes.
  for (const bool tunnelGoesFirst : {false, true}) {
    Disconnect(tunnelGoesFirst);
    EXPECT_EQ(Identities(machine.Routes()), before) << machine.Dump();
    EXPECT_EQ(state.GameRoutesAdded, 0);
    Connect(wow);
    EXPECT_EQ(Count(machine, u"198.18.2.0", kClientAddress), 1u);
  }
  network.RestoreNetworkOnExit();
  DropTunnel();
  EXPECT_EQ(Identities(machine.Routes()), before) << machine.Dump();
}

TEST_F(NetworkConfigurationTest, AGameWhoseFirstEntryIsInvalidInstallsNothing) {
  Connect(RoutingChoice{true, u"broken"});
  EXPECT_EQ(machine.createCalls, 0u);
  // The flag records that the step ran, not that routes exist: it is 1 although the valid second
  // entry was not installed either.
  EXPECT_EQ(state.GameRoutesAdded, 1);
}

TEST_F(NetworkConfigurationTest, TheMachinesOwnRouteToAGameDestinationSurvivesADisconnect) {
  Ipv4ForwardRow own = machine.ReadForwardTable().rows[0];
  own.destination = Ip(u"198.18.2.0");
  own.mask = Ip(u"255.255.255.0");
  machine.AddMachineRoute(own);
  for (const bool tunnelGoesFirst : {false, true}) {
    Connect(wow);
    // Two routes now share the destination, the machine's and the tunnel's. Removal by destination
    // alone would take both.
    ASSERT_EQ(Count(machine, u"198.18.2.0"), 2u) << machine.Dump();
    Disconnect(tunnelGoesFirst);
    EXPECT_EQ(Count(machine, u"198.18.2.0", u"192.168.1.1", 11), 1u) << machine.Dump();
    EXPECT_EQ(Count(machine, u"198.18.2.0"), 1u);
  }
  network.RestoreNetworkOnExit();
  EXPECT_EQ(Count(machine, u"198.18.2.0", u"192.168.1.1", 11), 1u);
}

TEST_F(NetworkConfigurationTest, AServerNameThatDoesNotResolveGivesNoServerRouteUntilTheNextDisconnect) {
  session.Options.StopLocalNetwork = Switch::On;
  facts.RemoveHost(Text(kServerName));
  network.PrepareRoutesBeforeDial(kServerName, wow);
  EXPECT_EQ(Count(machine, kServerAddress), 0u);
  // The flag is set even though the name gave no address. It blocks another attempt, also once the
  // name resolves, until a disconnect clears it.
  EXPECT_EQ(state.LineRouteAdded, 1);
  facts.SetHostAddress(Text(kServerName), Text(kServerAddress));
  network.PrepareRoutesBeforeDial(kServerName, wow);
  EXPECT_EQ(Count(machine, kServerAddress), 0u) << "no new attempt while the flag is set";
  network.RestoreNetworkOnDisconnect();
  network.PrepareRoutesBeforeDial(kServerName, wow);
  EXPECT_EQ(Count(machine, kServerAddress, u"192.168.1.1", 11), 1u);
}

TEST_F(NetworkConfigurationTest, FailingStepsAreLoggedAndTheNextStepsStillRun) {
  session.Options.StopLocalNetwork = Switch::On;
  routes.throwing = true;
  network.PrepareRoutesBeforeDial(kServerName, allTraffic);
  EXPECT_EQ(state.BypassRouteAdded, 0) << "a failed bypass step is tried again at the next connect";
  // These three flags are set although their steps threw, while the bypass flag stays 0 so that
  // its step can run again.
  EXPECT_EQ(std::make_tuple(state.DefaultRouteRemoved, state.DnsRoutesAdded, state.LineRouteAdded),
            std::make_tuple(1, 1, 1));
  machine.AddTunnel(kClientAddress, false);
  tunnelUp = true;
  network.ApplyNetworkOnConnected(wow);
  EXPECT_EQ(state.GameRoutesAdded, 0);
  EXPECT_EQ(dnsCalls, (std::vector<std::string>{"apply"}));
  network.RestoreNetworkOnDisconnect();
  EXPECT_EQ(dnsCalls, (std::vector<std::string>{"apply", "restore"}));
  EXPECT_EQ(std::make_tuple(state.DnsRoutesAdded, state.LineRouteAdded), std::make_tuple(0, 0));
  const auto lines = log.Lines();
  // Four warnings come from the prepare, one from the game routes and two from the disconnect, 4 +
  // 1 + 2 = 7. GameRoutesAdded is still 0, so the disconnect has no game routes to remove and adds
  // no eighth.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const sim::LogLine& line) { return line.level == LogLevel::Warning; }),
            7)
      << "bypass, default removal, DNS routes, server route, game routes, server and DNS "
         "route removals";
  EXPECT_EQ(machine.createCalls + machine.deleteCalls, 0u);

  // Once the table answers again, the bypass route goes in at the next connect.
  routes.throwing = false;
  network.PrepareRoutesBeforeDial(kServerName, allTraffic);
  EXPECT_EQ(Count(machine, u"198.51.100.9"), 1u);
}

}  // namespace
}  // namespace dezor
