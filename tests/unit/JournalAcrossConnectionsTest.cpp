// The change journal over a run of game-only connections: each connection's
// tunnel gets an address and an interface of its own, Windows takes the
// tunnel's game routes away with its interface when the connection ends, and
// the journal must not keep them as routes still to undo.
#include <gtest/gtest.h>

#include <memory>

#include "core/lines/IniDocument.h"
#include "core/netconfig/MachineNetwork.h"
#include "core/vpn/TunnelClientAddress.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimSystemFacts.h"
#include "support/ClientRun.h"
#include "support/HomeMachine.h"
#include "support/MachineImage.h"

namespace dezor {
namespace {

TEST(JournalAcrossConnectionsTest, GameRoutesThatWentWithTheirTunnelLeaveTheJournalAtTheDisconnect) {
  sim::VirtualEventLoop loop;
  test::HomeMachine m(loop, Text(u"202.96.128.86,202.96.134.33"));
  const test::MachineImage before = test::ImageOf(m);
  sim::SimSystemFacts facts;
  sim::MemoryLog log;
  Session session;
  ConnectionRecord connection;
  session.RouteCatalogue = std::make_shared<IniDocument>(Text(
      u"[wow]\n"
      u"1 = 198.18.2.0|255.255.255.0\n"
      u"2 = 198.18.3.128|255.255.255.128\n"));
  MachineNetwork network(session, MachineNetworkPorts{
                                      .routes = m.routes,
                                      .ras = m.ras,
                                      .registry = m.registry,
                                      .services = m.services,
                                      .systemFacts = facts,
                                      .loop = loop,
                                      .log = log,
                                      .journalKey = test::kClientJournalKey,
                                      .tunnelClientAddress = [&] { return TunnelClientAddress(m.ras, connection); },
                                  });
  network.Routing().SizeRouteLists();
  network.getlocaldns();
  const RoutingChoice gameOnly{.gameOnlyMode = true, .routeType = u"wow"};

  for (const TextView clientIp : {u"10.8.0.2", u"10.8.7.9", u"10.8.31.4"}) {
    SCOPED_TRACE(TextToUtf8(Text(clientIp)));
    m.ras.SetScript({.clientIp = Text(clientIp)});
    network.PrepareRoutesBeforeDial(u"203.0.113.7", gameOnly);
    m.ras.SetEntryProperties(u"entry", RasEntryProperties{});
    ASSERT_EQ(m.ras.Dial(u"entry", {}, connection.handle, [](RasHandle, const RasDialEvent&) {}), 0u);
    loop.AdvanceBy(1000);
    m.routes.Sync();
    network.ApplyNetworkOnConnected(gameOnly);
    ASSERT_EQ(network.Journal().addedRoutes.size(), 2u) << "the game routes through the tunnel";

    // The connection ends; its interface goes, and its routes with it.
    m.ras.HangUp(connection.handle);
    connection.handle = 0;
    loop.AdvanceBy(1000);
    m.routes.Sync();
    network.RestoreNetworkOnDisconnect();
    m.ras.DeleteEntry(u"entry");

    EXPECT_TRUE(network.Journal().addedRoutes.empty());
    EXPECT_EQ(test::ImageOf(m), before);
  }
}

}  // namespace
}  // namespace dezor
