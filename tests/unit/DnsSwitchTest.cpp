/*
 * Runs DnsSwitch against a simulated registry and route machine and checks which NameServer values
 * it writes and when. The set-up step finds the local adapter and records its own servers; a
 * connection then writes the chosen list to that adapter and to the tunnel adapter, and a
 * disconnect writes the recorded servers back to the local one. DnsBench joins one session,
 * machine and registry to the switch, so a test changes any of them and watches the registry. The
 * order matters: own servers and choice first, then Start, then Connect and Disconnect.
 */
#include <gtest/gtest.h>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/DnsSwitch.h"
#include "core/netconfig/RegistryNameServerStore.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor {
namespace {

using sim::SimInterface;
using sim::SimRouteMachine;
using sim::SimValue;

constexpr TextView kLocalAdapter = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr TextView kGoogle = u"8.8.8.8,8.8.4.4";
constexpr TextView kOwnServers = u"202.96.128.86,202.96.134.33";

// No separator is added between the two parts, so an empty adapter name gives the bare prefix. The
// test without a local adapter looks for a value written by that route.
RegistryKey AdapterKey(TextView adapter) {
  return {RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(adapter)};
}

// A home computer with one Ethernet adapter (gateway 192.168.1.1) and its
// DNS values in the registry; connections come up as tunnel adapters.
struct DnsBench {
  // The key is created in every case. A nullopt leaves that value absent, while an empty Text
  // stores an empty value, and the DHCP cases need to tell these apart.
  void OwnServers(std::optional<Text> nameServer, std::optional<Text> dhcpNameServer) {
    registry.CreateKey(AdapterKey(kLocalAdapter));
    if (nameServer) registry.Set(AdapterKey(kLocalAdapter), u"NameServer", *nameServer);
    if (dhcpNameServer) {
      registry.Set(AdapterKey(kLocalAdapter), u"DhcpNameServer", *dhcpNameServer);
    }
  }
  void Choose(TextView servers) { session.DnsServers = Text(servers); }
  // What the main window's set-up step does.
  void Start() { dns.getlocaldns(); }
  // The connection comes up and the connection monitor applies the choice;
  // the tunnel adapter's name.
  Text Connect(TextView address = u"10.8.0.2") {
    // Set before ApplyOnConnected, because the switch reads this address through its callback to
    // find the tunnel adapter.
    clientAddress = Text(address);
    const std::uint32_t index = machine.AddTunnel(address, true);
    dns.ApplyOnConnected();
    for (const SimInterface& adapter : machine.Interfaces()) {
      if (adapter.index == index) return adapter.name;
    }
    return {};
  }
  void Disconnect() {
    // The tunnel and its address are gone before the restore runs, so the local adapter has to be
    // put back from what set-up recorded.
    machine.RemoveTunnels();
    clientAddress.clear();
    dns.RestoreAndReset();
  }
  std::optional<SimValue> NameServer(TextView adapter) const {
    return registry.Get(AdapterKey(adapter), u"NameServer");
  }

  Session session;
  SimRouteMachine machine = SimRouteMachine::HomeComputer();
  sim::SimRegistry registry;
  RegistryNameServerStore store{registry};
  Text clientAddress;
  // Declared last because it is built from the members above it, which must exist first and
  // outlive it. The callback captures this, so the bench has to stay where it was constructed.
  DnsSwitch dns{session, machine, store, [this] { return clientAddress; }};
};

class DnsSwitchTest : public ::testing::Test {
 protected:
  DnsBench b_;
};

TEST_F(DnsSwitchTest, StaticServersAreSwitchedOnBothAdaptersAndComeBackAfterEachConnection) {
  b_.OwnServers(Text(kOwnServers), Text(u"192.168.1.1"));
  b_.Choose(kGoogle);
  b_.Start();
  EXPECT_EQ(b_.dns.State().gwipdef, u"192.168.1.1");
  EXPECT_EQ(b_.dns.State().LocalInterfaceKey, kLocalAdapter);
  EXPECT_EQ(b_.dns.State().LocalDnsServers, kOwnServers);
  EXPECT_EQ(b_.dns.State().LocalDnsSource, LocalDnsOrigin::NameServer);
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::AsFound);

  // Start is not called again between the rounds. The second one passes only if the recorded
  // servers survive RestoreAndReset and the position returns to AsFound, which lets the next
  // connection apply the choice again.
  for (int connection = 1; connection <= 2; ++connection) {
    SCOPED_TRACE(connection);
    const Text tunnel = b_.Connect();
    EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kGoogle)});
    EXPECT_EQ(b_.NameServer(tunnel), SimValue{Text(kGoogle)});
    EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::Switched);
    // A monitor tick while connected applies nothing more.
    b_.registry.Set(AdapterKey(kLocalAdapter), u"NameServer", Text(u"changed meanwhile"));
    // The position is already Switched, so this call must leave the value alone; a second write
    // would replace the marker text with kGoogle.
    b_.dns.ApplyOnConnected();
    EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(u"changed meanwhile")});

    b_.Disconnect();
    // The marker text is overwritten too: the restore writes the recorded servers, whatever the
    // value holds at that moment.
    EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
    EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::AsFound);
  }
}

// A missing NameServer and an empty one both count as Dhcp. The restore then writes an empty value
// even where none existed before, as in the second case, and does not copy the DHCP list into
// NameServer, which would turn a DHCP adapter into one with fixed servers.
TEST(DnsSwitchDhcpTest, AdaptersWithDhcpServersOnlyGetAnEmptyValueBack) {
  struct Case {
    const char* name;
    std::optional<Text> nameServer;
    std::optional<Text> dhcpNameServer;
  };
  const Case cases[] = {
      {"empty NameServer", Text(), Text(u"192.168.1.1 114.114.114.114")},
      {"no NameServer value", std::nullopt, Text(u"192.168.1.1")},
      {"no servers at all", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DnsBench b;
    b.OwnServers(c.nameServer, c.dhcpNameServer);
    b.Choose(u"223.5.5.5,223.6.6.6");
    b.Start();
    EXPECT_EQ(b.dns.State().LocalDnsSource, LocalDnsOrigin::Dhcp);
    // For Dhcp the recorded list comes from DhcpNameServer, blanks included. With neither value
    // present the origin is still Dhcp and the list is empty.
    EXPECT_EQ(b.dns.State().LocalDnsServers, c.dhcpNameServer.value_or(Text()));

    b.Connect();
    EXPECT_EQ(b.NameServer(kLocalAdapter), SimValue{Text(u"223.5.5.5,223.6.6.6")});
    b.Disconnect();
    EXPECT_EQ(b.NameServer(kLocalAdapter), SimValue{Text()});
    // The DHCP servers themselves are never written.
    EXPECT_EQ(b.registry.Get(AdapterKey(kLocalAdapter), u"DhcpNameServer"),
              c.dhcpNameServer ? std::optional<SimValue>(*c.dhcpNameServer) : std::nullopt);
  }
}

// Choose is not called, so the session keeps its initial server choice through two connections,
// one disconnect and a final restore with the tunnel still up.
TEST_F(DnsSwitchTest, TheDefaultChoiceNeverWrites) {
  b_.OwnServers(Text(kOwnServers), std::nullopt);
  b_.Start();
  const Text tunnel = b_.Connect();
  b_.Disconnect();
  b_.Connect();
  b_.dns.RestoreAndReset();  // exit
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
  // The one value is the NameServer that OwnServers stored, so nothing was added beside it. The
  // next check shows that not even a key was created for the tunnel adapter.
  EXPECT_EQ(b_.registry.ValueCount(AdapterKey(kLocalAdapter)), 1u);
  EXPECT_FALSE(b_.registry.HasKey(AdapterKey(tunnel)));
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::AsFound);
}

TEST_F(DnsSwitchTest, TheTunnelAdapterIsTheOneWithTheClientAddressNotOneThatBeginsWithIt) {
  SimInterface hostOnly;
  hostOnly.index = 14;
  hostOnly.name = u"{A1B2C3D4-0000-4000-8000-0000000000E1}";
  hostOnly.address = *ParseIpv4(u"10.0.0.55");
  hostOnly.mask = *ParseIpv4(u"255.255.255.0");
  b_.machine.AddInterface(hostOnly);
  b_.registry.Set(AdapterKey(hostOnly.name), u"NameServer", Text(u"10.0.0.1"));
  b_.OwnServers(Text(kOwnServers), std::nullopt);
  b_.Choose(kGoogle);
  b_.Start();

  const Text tunnel = b_.Connect(u"10.0.0.5");
  EXPECT_EQ(b_.NameServer(hostOnly.name), SimValue{Text(u"10.0.0.1")});
  EXPECT_EQ(b_.NameServer(tunnel), SimValue{Text(kGoogle)});
  b_.Disconnect();
  EXPECT_EQ(b_.NameServer(hostOnly.name), SimValue{Text(u"10.0.0.1")});
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});

  // No client address: no tunnel adapter is written, the local one still is.
  b_.clientAddress.clear();
  // The disconnect left the position at AsFound, so the choice is applied again without another
  // Start.
  b_.dns.ApplyOnConnected();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kGoogle)});
  EXPECT_EQ(b_.NameServer(hostOnly.name), SimValue{Text(u"10.0.0.1")});
}

TEST(DnsSwitchNoAdapterTest, WithoutALocalAdapterNothingIsEverWritten) {
  struct Case {
    const char* name;
    std::function<void(SimRouteMachine&)> machine;
  };
  const Case cases[] = {
      {"the table cannot be read", [](SimRouteMachine& m) { m.sizeQueryError = 232; }},
      {"no adapter has the first route's next hop",
       [](SimRouteMachine& m) {
         // A persistent default route through a gateway no adapter names.
         Ipv4ForwardRow row;
         row.nextHop = *ParseIpv4(u"192.168.1.254");
         row.interfaceIndex = 11;
         row.type = SimRouteMachine::kTypeIndirect;
         row.protocol = SimRouteMachine::kProtocolNetworkManagement;
         m.RemoveInterface(11);
         SimInterface noGateway;
         noGateway.index = 11;
         noGateway.name = Text(kLocalAdapter);
         noGateway.address = *ParseIpv4(u"192.168.1.100");
         noGateway.mask = *ParseIpv4(u"255.255.255.0");
         m.AddInterface(noGateway);
         m.AddMachineRoute(row);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DnsBench b;
    // The machine is changed before Start, since that is when the local adapter is looked up.
    c.machine(b.machine);
    b.OwnServers(Text(kOwnServers), std::nullopt);
    b.Choose(kGoogle);
    b.Start();
    EXPECT_EQ(b.dns.State().LocalInterfaceKey, u"");
    EXPECT_EQ(b.dns.State().LocalDnsSource, LocalDnsOrigin::Unknown);

    b.Connect();
    b.Disconnect();
    EXPECT_EQ(b.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
    // Not at the interfaces key itself either.
    const RegistryKey interfaces{RegistryRoot::LocalMachine,
                                 u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces"};
    // With an empty LocalInterfaceKey, a write that skipped the check for it would land on the
    // parent of all the adapter keys.
    EXPECT_FALSE(b.registry.Get(interfaces, u"NameServer"));
  }
}

// At the second Start the registry already holds kGoogle. Recording it as the adapter's own list
// would make the disconnect put back the chosen servers instead of kOwnServers, so set-up must not
// read the value again while switched.
TEST_F(DnsSwitchTest, ASecondSetUpWhileSwitchedKeepsTheAdaptersOwnServers) {
  b_.OwnServers(Text(kOwnServers), std::nullopt);
  b_.Choose(kGoogle);
  b_.Start();
  b_.Connect();
  b_.Start();  // the main window shown again, restored from the tray
  EXPECT_EQ(b_.dns.State().LocalDnsServers, kOwnServers);
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::Switched);
  b_.Disconnect();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
}

TEST_F(DnsSwitchTest, TheDialogsDefaultChoiceRestoresAtOnceAndTheNextDisconnectAgain) {
  b_.OwnServers(Text(kOwnServers), std::nullopt);
  b_.Choose(kGoogle);
  b_.Start();
  b_.Connect();
  b_.Choose(u"");
  b_.dns.Restore();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
  // Restore writes the servers back but leaves the position at Switched, unlike RestoreAndReset.
  // That is why the later disconnect writes once more and replaces the marker text.
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::Switched);
  b_.registry.Set(AdapterKey(kLocalAdapter), u"NameServer", Text(u"changed meanwhile"));
  b_.Disconnect();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
  // The next connection with the default choice changes nothing.
  b_.Connect();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
}

TEST_F(DnsSwitchTest, WithoutAdministratorRightsNothingChangesAndNothingBreaks) {
  b_.OwnServers(Text(kOwnServers), std::nullopt);
  b_.Choose(kGoogle);
  b_.Start();
  // Writes start to fail only after Start, so the own servers were stored and recorded normally.
  b_.registry.FailWrites(AdapterKey(kLocalAdapter));
  b_.Connect();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
  // Switched means that the choice was applied for this connection, not that the registry accepted
  // it. The disconnect likewise returns to AsFound although its write fails.
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::Switched);
  b_.Disconnect();
  EXPECT_EQ(b_.NameServer(kLocalAdapter), SimValue{Text(kOwnServers)});
  EXPECT_EQ(b_.dns.State().DnsSwitchState, DnsSwitchPosition::AsFound);
}

}  // namespace
}  // namespace dezor
