// The change journal: what the client changes on the network is recorded
// before it happens, survives a kill (the objects are dropped, the registry
// stays), and is undone at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/netconfig/Ipv4Text.h"
#include "core/netconfig/JournalCodec.h"
#include "core/netconfig/JournaledNameServers.h"
#include "core/netconfig/JournaledRoutes.h"
#include "core/netconfig/NetworkJournal.h"
#include "core/netconfig/UndoJournaledChanges.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRegistry.h"

namespace dezor {
namespace {

std::uint32_t Ip(TextView text) { return *ParseIpv4(text); }

Ipv4ForwardRow Route(TextView destination, TextView mask, TextView nextHop, std::uint32_t interfaceIndex,
                     std::uint32_t metric = 25) {
  Ipv4ForwardRow row;
  row.destination = Ip(destination);
  row.mask = Ip(mask);
  row.nextHop = Ip(nextHop);
  row.interfaceIndex = interfaceIndex;
  row.type = 4;
  row.protocol = 3;
  row.metric1 = metric;
  return row;
}

// A routing table with Windows' answers to writes: a route that exists
// already gives 5010, deleting a missing one 1168. `beforeWrite` runs at the
// moment the system is asked, which is where a kill would strike.
class FakeRouteTable final : public RoutePort {
 public:
  std::vector<Ipv4ForwardRow> rows;
  std::function<void()> beforeWrite;

  Ipv4ForwardTable ReadForwardTable() override {
    Ipv4ForwardTable table{rows.empty() ? 0u : kErrorInsufficientBuffer, rows};
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const auto& a, const auto& b) { return a.destination < b.destination; });
    return table;
  }
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override {
    if (beforeWrite) beforeWrite();
    if (Find(row) != rows.end()) return 5010;
    rows.push_back(row);
    return 0;
  }
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override {
    if (beforeWrite) beforeWrite();
    const auto found = Find(row);
    if (found == rows.end()) return 1168;
    rows.erase(found);
    return 0;
  }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return {}; }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return {}; }
  std::vector<AdapterReport> ReadAdapters() override { return {}; }

 private:
  std::vector<Ipv4ForwardRow>::iterator Find(const Ipv4ForwardRow& row) {
    return std::find_if(rows.begin(), rows.end(),
                        [&](const Ipv4ForwardRow& r) { return IdentityOf(r) == IdentityOf(row); });
  }
};

class FakeNameServers final : public NameServerStore {
 public:
  std::map<Text, Text> values;
  bool refuseWrites = false;

  AdapterNameServers Read(TextView key) override { return {true, values[Text(key)], {}}; }
  bool WriteNameServer(TextView key, TextView servers) override {
    if (refuseWrites) return false;
    values[Text(key)] = Text(servers);
    return true;
  }
};

const RegistryKey kJournalKey{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo\\netjournal",
                              RegistryView::Wow32};

// The machine before the client touches it: a default route and a local one,
// one adapter with its own DNS servers.
struct Machine {
  sim::SimRegistry registry;
  FakeRouteTable table;
  FakeNameServers dns;
  sim::MemoryLog log;

  Machine() {
    table.rows = {Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35),
                  Route(u"192.168.1.0", u"255.255.255.0", u"192.168.1.20", 11)};
    dns.values[u"{LAN}"] = u"192.168.1.1";
  }

  // What the journal on the registry holds, as a fresh start would read it.
  JournalEntries Stored() {
    NetworkJournal journal(registry, kJournalKey, log);
    journal.Load();
    return journal.Entries();
  }
};

// One run of the client: the journaled ports over the machine.
struct ClientRun {
  NetworkJournal journal;
  JournaledRoutes routes;
  JournaledNameServers dns;

  explicit ClientRun(Machine& m) : journal(m.registry, kJournalKey, m.log), routes(m.table, journal), dns(m.dns, journal) {
    journal.Load();
  }
};

std::vector<Ipv4ForwardRow> GameRoutes(std::size_t count) {
  std::vector<Ipv4ForwardRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    Ipv4ForwardRow row = Route(u"0.0.0.0", u"255.255.255.0", u"10.8.0.6", 65540000);
    row.destination = static_cast<std::uint32_t>(20 + i / 256) | static_cast<std::uint32_t>((i % 256) << 8);
    rows.push_back(row);
  }
  return rows;
}

TEST(NetworkJournalTest, EveryChangeIsOnTheRegistryBeforeTheSystemIsAsked) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  const Ipv4ForwardRow ownDefault = m.table.rows[0];

  m.table.beforeWrite = [&] { EXPECT_TRUE(m.Stored().addedRoutes.contains(IdentityOf(game))); };
  EXPECT_EQ(run.routes.CreateForwardEntry(game), 0u);
  m.table.beforeWrite = [&] { EXPECT_NE(m.Stored().FindDeleted(IdentityOf(ownDefault)), nullptr); };
  EXPECT_EQ(run.routes.DeleteForwardEntry(ownDefault), 0u);
  m.table.beforeWrite = nullptr;

  EXPECT_TRUE(run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8,8.8.4.4"));
  const JournalEntries stored = m.Stored();
  EXPECT_EQ(stored.addedRoutes.size(), 1u);
  ASSERT_EQ(stored.deletedRoutes.size(), 1u);
  EXPECT_EQ(stored.deletedRoutes[0], ownDefault);  // the whole row, metric and all
  EXPECT_EQ(stored.nameServers, (std::vector<NameServerOriginal>{{u"{LAN}", u"192.168.1.1"}}));
}

TEST(NetworkJournalTest, UndoingAChangeTakesItOutOfTheJournal) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  const Ipv4ForwardRow ownDefault = m.table.rows[0];

  run.routes.CreateForwardEntry(game);
  run.routes.DeleteForwardEntry(ownDefault);
  run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8");
  run.dns.WriteNameServer(u"{LAN}", u"223.5.5.5");  // the first value found stays the one to restore
  EXPECT_EQ(m.Stored().nameServers[0].nameServer, u"192.168.1.1");

  run.routes.DeleteForwardEntry(game);
  // Put back with other metrics, as a rebuilt row would be: the same route.
  Ipv4ForwardRow rebuilt = ownDefault;
  rebuilt.metric1 = 1;
  rebuilt.protocol = 3;
  run.routes.CreateForwardEntry(rebuilt);
  // It comes back as the machine had it.
  EXPECT_NE(std::find(m.table.rows.begin(), m.table.rows.end(), ownDefault), m.table.rows.end());
  EXPECT_EQ(std::find(m.table.rows.begin(), m.table.rows.end(), rebuilt), m.table.rows.end());
  run.dns.WriteNameServer(u"{LAN}", u"192.168.1.1");
  EXPECT_TRUE(m.Stored().Empty());
  EXPECT_TRUE(run.journal.Entries().Empty());
}

TEST(NetworkJournalTest, WhatTheSystemRefusedIsNotTheClientsToUndo) {
  Machine m;
  ClientRun run(m);
  // The machine's own route, identical to one the client asks for: refused,
  // and so never removed by an undo.
  const Ipv4ForwardRow own = m.table.rows[1];
  EXPECT_EQ(run.routes.CreateForwardEntry(own), 5010u);
  EXPECT_EQ(run.routes.DeleteForwardEntry(Route(u"1.2.3.4", u"255.255.255.255", u"192.168.1.1", 11)), 1168u);
  m.dns.refuseWrites = true;
  EXPECT_FALSE(run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8"));
  EXPECT_TRUE(m.Stored().Empty());

  UndoJournaledChanges(run.journal, m.table, m.dns, m.log);
  EXPECT_EQ(m.table.rows.size(), 2u);
}

TEST(NetworkJournalTest, AfterAKillTheNextStartPutsTheMachineBackAndLogsIt) {
  Machine m;
  Machine before;
  {
    ClientRun run(m);
    run.routes.CreateForwardEntries(GameRoutes(2000));
    run.routes.DeleteForwardEntries(std::vector{m.table.rows[0]});
    run.routes.CreateForwardEntry(Route(u"203.0.113.7", u"255.255.255.255", u"192.168.1.1", 11));
    run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8,8.8.4.4");
    run.dns.WriteNameServer(u"{PPP}", u"8.8.8.8,8.8.4.4");
  }  // killed: nothing of the run survives but the registry and the machine

  ClientRun next(m);
  EXPECT_TRUE(UndoJournaledChanges(next.journal, m.table, m.dns, m.log));
  EXPECT_EQ(m.table.ReadForwardTable().rows, before.table.ReadForwardTable().rows);
  EXPECT_EQ(m.dns.values[u"{LAN}"], u"192.168.1.1");
  EXPECT_EQ(m.dns.values[u"{PPP}"], u"");
  EXPECT_TRUE(m.Stored().Empty());

  std::vector<Text> lines;
  for (const sim::LogLine& line : m.log.Lines()) {
    if (line.area == "journal") lines.push_back(line.message);
  }
  EXPECT_EQ(lines, (std::vector<Text>{
                       u"put back the route 0.0.0.0 mask 0.0.0.0 via 192.168.1.1 on interface 11",
                       u"removed 2001 of the 2001 routes the client had added (2001 were still there)",
                       u"put back the DNS servers 192.168.1.1 of adapter {LAN}",
                       u"put back the DNS servers (empty) of adapter {PPP}",
                   }));
  // A second start finds nothing to do.
  ClientRun third(m);
  EXPECT_FALSE(UndoJournaledChanges(third.journal, m.table, m.dns, m.log));
}

TEST(NetworkJournalTest, TheDefaultRouteComesBackFirst) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow local = m.table.rows[1];
  const Ipv4ForwardRow ownDefault = m.table.rows[0];
  run.routes.DeleteForwardEntries(std::vector{local, ownDefault});

  std::vector<std::uint32_t> order;
  FakeRouteTable& table = m.table;
  struct Recorder final : RoutePort {
    FakeRouteTable& inner;
    std::vector<std::uint32_t>& order;
    Recorder(FakeRouteTable& i, std::vector<std::uint32_t>& o) : inner(i), order(o) {}
    Ipv4ForwardTable ReadForwardTable() override { return inner.ReadForwardTable(); }
    std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override {
      order.push_back(row.destination);
      return inner.CreateForwardEntry(row);
    }
    std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override { return inner.DeleteForwardEntry(row); }
    std::vector<Ipv4AddressRow> ReadAddressTable() override { return {}; }
    std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return {}; }
    std::vector<AdapterReport> ReadAdapters() override { return {}; }
  } recorder(table, order);
  UndoJournaledChanges(run.journal, recorder, m.dns, m.log);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{ownDefault.destination, local.destination}));
}

TEST(NetworkJournalTest, ATornWriteFallsBackToTheRecordBeforeIt) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow first = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  const Ipv4ForwardRow second = Route(u"31.14.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  run.routes.CreateForwardEntry(first);
  run.routes.CreateForwardEntry(second);

  // The newest record is the one written last; tear it at every length.
  const RegistryRead newestRead = m.registry.ReadValue(kJournalKey, NetworkJournal::kSecondValue);
  const auto newest = std::get<RegistryBinary>(*newestRead.value);
  ASSERT_EQ(DecodeJournal(newest)->entries.addedRoutes.size(), 2u);
  for (std::size_t length = 0; length < newest.size(); length += 7) {
    m.registry.Set(kJournalKey, NetworkJournal::kSecondValue,
                   RegistryBinary(newest.begin(), newest.begin() + static_cast<std::ptrdiff_t>(length)));
    const JournalEntries stored = m.Stored();
    EXPECT_EQ(stored.addedRoutes.size(), 1u) << "torn at " << length;
    EXPECT_TRUE(stored.addedRoutes.contains(IdentityOf(first)));
  }
  // Both damaged: nothing is mistaken for a journal.
  m.registry.Set(kJournalKey, NetworkJournal::kFirstValue, RegistryBinary{'D', 'Z', 'N', 'J'});
  EXPECT_TRUE(m.Stored().Empty());
}

TEST(NetworkJournalTest, CodecRefusesDamage) {
  JournalRecord record;
  record.sequence = 7;
  record.entries.addedRoutes.insert(IdentityOf(Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000)));
  record.entries.deletedRoutes.push_back(Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35));
  record.entries.nameServers.push_back({u"{LAN}", u"192.168.1.1"});
  const std::vector<std::uint8_t> bytes = EncodeJournal(record);

  const std::optional<JournalRecord> decoded = DecodeJournal(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->sequence, 7u);
  EXPECT_EQ(decoded->entries, record.entries);

  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> flipped = bytes;
    flipped[at] ^= 0x10;
    EXPECT_EQ(DecodeJournal(flipped), std::nullopt) << "flipped byte " << at;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(DecodeJournal(longer), std::nullopt);
}

TEST(NetworkJournalTest, ARegistryThatRefusesIsLoggedOnceAndTheChangeStillHappens) {
  Machine m;
  m.registry.DenyAccess(kJournalKey);
  ClientRun run(m);
  EXPECT_EQ(run.routes.CreateForwardEntry(Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000)), 0u);
  EXPECT_EQ(run.routes.CreateForwardEntry(Route(u"31.14.0.0", u"255.255.0.0", u"10.8.0.6", 65540000)), 0u);
  EXPECT_EQ(m.table.rows.size(), 4u);
  const std::vector<sim::LogLine> lines = m.log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const sim::LogLine& l) { return l.area == "journal"; }),
            1);
}

}  // namespace
}  // namespace dezor
