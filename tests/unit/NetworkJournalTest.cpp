// The change journal: what the client changes on the network is recorded
// before it happens, survives a kill (the objects are dropped, the registry
// stays), and is undone at the next start.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/netconfig/UndoJournaledChanges.h"
#include "unit/JournalTestMachine.h"

namespace dezor {
namespace {

using test::FakeRouteTable;
using test::GameRoutes;
using test::kJournalKey;
using test::Route;
using Machine = test::JournalMachine;
using ClientRun = test::JournalClientRun;

TEST(NetworkJournalTest, EveryChangeIsOnTheRegistryBeforeTheSystemIsAsked) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  const Ipv4ForwardRow ownDefault = m.table.rows[0];

  // The hook runs inside the table's write, so the expectation looks at the registry at the moment
  // the system is asked. A record saved only afterwards would be lost if the client died in
  // between.
  m.table.beforeWrite = [&] { EXPECT_TRUE(m.Stored().addedRoutes.contains(IdentityOf(game))); };
  EXPECT_EQ(run.routes.CreateForwardEntry(game), 0u);
  // A deletion is recorded under the route's identity, but the journal keeps the full row, since
  // the row can no longer be read from the table once it is deleted.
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

  // Deleting a route the client added cancels its record. It must not be noted as a deleted
  // machine route, or the next undo would create it again.
  run.routes.DeleteForwardEntry(game);
  // Put back with other metrics, as a rebuilt row would be: the same route.
  Ipv4ForwardRow rebuilt = ownDefault;
  rebuilt.metric1 = 1;
  rebuilt.protocol = 3;
  // The identity matches a recorded deletion, so the journal passes on the row it saved instead of
  // the one given. Metric 1 and protocol 3 therefore do not reach the table.
  run.routes.CreateForwardEntry(rebuilt);
  // It comes back as the machine had it.
  EXPECT_NE(std::find(m.table.rows.begin(), m.table.rows.end(), ownDefault), m.table.rows.end());
  EXPECT_EQ(std::find(m.table.rows.begin(), m.table.rows.end(), rebuilt), m.table.rows.end());
  // Writing the original value back by hand counts as an undo and clears the adapter's entry.
  run.dns.WriteNameServer(u"{LAN}", u"192.168.1.1");
  // The saved journal and the copy in memory must both end empty; a leftover in either could bring
  // back a change that is already undone.
  EXPECT_TRUE(m.Stored().Empty());
  EXPECT_TRUE(run.journal.Entries().Empty());
}

TEST(NetworkJournalTest, WhatTheSystemRefusedIsNotTheClientsToUndo) {
  Machine m;
  ClientRun run(m);
  // The machine's own route, identical to one the client asks for: refused,
  // and so never removed by an undo.
  const Ipv4ForwardRow own = m.table.rows[1];
  // 5010 means that the route already exists and 1168 that it was not found. Neither call changed
  // the table, so neither may leave a record.
  EXPECT_EQ(run.routes.CreateForwardEntry(own), 5010u);
  EXPECT_EQ(run.routes.DeleteForwardEntry(Route(u"1.2.3.4", u"255.255.255.255", u"192.168.1.1", 11)), 1168u);
  m.dns.refuseWrites = true;
  EXPECT_FALSE(run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8"));
  EXPECT_TRUE(m.Stored().Empty());

  UndoJournaledChanges(run.journal, {m.table, m.dns, m.log});
  // Both of the machine's rows are still there. Had the refused add stayed in the journal, this
  // undo would have deleted the machine's own route.
  EXPECT_EQ(m.table.rows.size(), 2u);
}

TEST(NetworkJournalTest, AKillAfterTheFirstSaveOfAListLeavesTheMachinesOwnRoutesAsTheyWere) {
  // A list of writes of which the system refuses one: adding a route the
  // machine has (5010), deleting one it does not have (1168). The client dies
  // after the list's first save, whether or not a second one follows; the
  // next start must neither remove the machine's route nor make up a route
  // that was never there.
  struct Case {
    const char* what;
    bool create;
  };
  for (const Case c : {Case{"adding the machine's own route beside a new one", true},
                       Case{"deleting a missing route beside a client's one", false}}) {
    SCOPED_TRACE(c.what);
    Machine m;
    const Ipv4ForwardRow own = m.table.rows[1];
    const Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
    const Ipv4ForwardRow missing = Route(u"203.0.113.7", u"255.255.255.255", u"192.168.1.1", 11);
    {
      ClientRun run(m);
      // The deletion case needs a client route to delete. It is added before the kill point is
      // set, because its own saves count as registry writes too.
      if (!c.create) run.routes.CreateForwardEntry(game);
      // Counted from the writes made so far, so the list's first save gets through and a second
      // one kills the client.
      m.registry.killAtWrite = m.registry.writes + 2;
      try {
        if (c.create) {
          // Results keep the order of the input: the refused row gives its error and the row after
          // it is still processed.
          EXPECT_EQ(run.routes.CreateForwardEntries(std::vector{own, game}),
                    (std::vector<std::uint32_t>{5010, 0}));
        } else {
          EXPECT_EQ(run.routes.DeleteForwardEntries(std::vector{missing, game}),
                    (std::vector<std::uint32_t>{1168, 0}));
        }
      } catch (const test::Killed&) {
      }
    }
    // Lifted before the next start, which has to save the journal itself while it undoes the
    // changes.
    m.registry.killAtWrite.reset();
    ClientRun next(m);
    UndoJournaledChanges(next.journal, {m.table, m.dns, m.log});
    // A record of `own` as added would have cost the machine a route, and a record of `missing` as
    // deleted would have made one up. A freshly built machine serves as the reference.
    EXPECT_EQ(m.table.rows, Machine().table.rows);
    EXPECT_TRUE(m.Stored().Empty());
  }
}

TEST(NetworkJournalTest, AfterAKillTheNextStartPutsTheMachineBackAndLogsIt) {
  Machine m;
  Machine before;
  {
    ClientRun run(m);
    // The whole batch goes in with one call. Together with the single server route added below,
    // the undo has 2000 + 1 = 2001 routes to remove.
    run.routes.CreateForwardEntries(GameRoutes(2000));
    run.routes.DeleteForwardEntries(std::vector{m.table.rows[0]});
    run.routes.CreateForwardEntry(Route(u"203.0.113.7", u"255.255.255.255", u"192.168.1.1", 11));
    run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8,8.8.4.4");
    run.dns.WriteNameServer(u"{PPP}", u"8.8.8.8,8.8.4.4");
  }  // killed: nothing of the run survives but the registry and the machine

  ClientRun next(m);
  // True means that there was something to undo; with an empty journal the result is false, as the
  // third run shows.
  EXPECT_TRUE(UndoJournaledChanges(next.journal, {m.table, m.dns, m.log}));
  EXPECT_EQ(m.table.ReadForwardTable().rows, before.table.ReadForwardTable().rows);
  EXPECT_EQ(m.dns.values[u"{LAN}"], u"192.168.1.1");
  // The adapter had no servers of its own, and that empty value is recorded and restored like any
  // other. The log writes it as (empty).
  EXPECT_EQ(m.dns.values[u"{PPP}"], u"");
  EXPECT_TRUE(m.Stored().Empty());

  std::vector<Text> lines;
  for (const sim::LogLine& line : m.log.Lines()) {
    if (line.area == "journal") lines.push_back(line.message);
  }
  // The order is part of the check: default route, then the added routes, then DNS. The added
  // routes share one summary line instead of giving 2001.
  EXPECT_EQ(lines, (std::vector<Text>{
                       u"put back the route 0.0.0.0 mask 0.0.0.0 via 192.168.1.1 on interface 11",
                       u"removed 2001 of the 2001 routes the client had added (2001 were still there)",
                       u"put back the DNS servers 192.168.1.1 of adapter {LAN}",
                       u"put back the DNS servers (empty) of adapter {PPP}",
                   }));
  // A second start finds nothing to do.
  ClientRun third(m);
  EXPECT_FALSE(UndoJournaledChanges(third.journal, {m.table, m.dns, m.log}));
}

// A run that adds a game route, deletes the machine's default route and
// rewrites the adapter's DNS servers, then dies.
struct LeftBehind {
  Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  Ipv4ForwardRow ownDefault;
};

LeftBehind KilledRun(Machine& m, std::uint64_t bootTime = 0) {
  LeftBehind left;
  // Copied before the run deletes it, as rows[0] would then be a different row.
  left.ownDefault = m.table.rows[0];
  ClientRun run(m);
  // Set before the first change, so that the record carries this boot time. The default of 0
  // stands for an unknown boot.
  run.journal.SetBootTime(bootTime);
  run.routes.CreateForwardEntry(left.game);
  run.routes.DeleteForwardEntry(left.ownDefault);
  run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8");
  return left;
}

TEST(NetworkJournalTest, AnUndoTheSystemRefusesIsTriedAtTheNextStartsThenGivenUp) {
  Machine m;
  const LeftBehind left = KilledRun(m);
  // The system refuses every undo (access denied), three starts in a row.
  m.table.refuse = {{left.game.destination, 5}, {left.ownDefault.destination, 5}};
  m.dns.refuseWrites = true;
  for (std::uint32_t start = 1; start <= kUndoAttempts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    // A new run for each start reads the journal back from the registry, so the failure counts
    // below must have been saved there and not just kept in memory.
    ClientRun run(m);
    EXPECT_TRUE(UndoJournaledChanges(run.journal, {m.table, m.dns, m.log}));
    const JournalEntries stored = m.Stored();
    // The stored count equals the number of the start, 1 and then 2, and the entries stay. At the
    // third refusal, kUndoAttempts, they are dropped along with their counts.
    if (start < kUndoAttempts) {
      EXPECT_TRUE(stored.addedRoutes.contains(IdentityOf(left.game)));
      EXPECT_EQ(stored.RouteUndoFailures(IdentityOf(left.game)), start);
      ASSERT_EQ(stored.deletedRoutes, std::vector{left.ownDefault});
      EXPECT_EQ(stored.RouteUndoFailures(IdentityOf(left.ownDefault)), start);
      EXPECT_EQ(stored.nameServers, (std::vector<NameServerOriginal>{{u"{LAN}", u"192.168.1.1", start}}));
    } else {
      EXPECT_TRUE(stored.Empty());
      EXPECT_TRUE(stored.routeUndoFailures.empty());
    }
  }
  const std::vector<Text> lines = m.LogLines("journal");
  const auto logged = [&](const Text& line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(logged(u"could not put back the route 0.0.0.0 mask 0.0.0.0 via 192.168.1.1 on interface 11: error 5"),
            3);
  // The failed attempt is logged at each of the three starts, the giving up only at the last.
  EXPECT_EQ(logged(u"removed 0 of the 1 routes the client had added (1 were still there); refused: error 5 x1"), 3);
  EXPECT_EQ(logged(u"gave up putting back the route 0.0.0.0 mask 0.0.0.0 via 192.168.1.1 on interface 11 after 3 "
                   u"refusals"),
            1);
  EXPECT_EQ(logged(u"gave up removing 1 routes the client had added after 3 refusals"), 1);
  EXPECT_EQ(logged(u"gave up putting back the DNS servers 192.168.1.1 of adapter {LAN} after 3 refusals"), 1);
}

TEST(NetworkJournalTest, AnUndoRefusedOnceIsDoneAtTheNextStart) {
  Machine m;
  const LeftBehind left = KilledRun(m);
  m.table.refuse = {{left.game.destination, 5}, {left.ownDefault.destination, 5}};
  m.dns.refuseWrites = true;
  {
    ClientRun run(m);
    UndoJournaledChanges(run.journal, {m.table, m.dns, m.log});
  }
  m.table.refuse.clear();
  m.dns.refuseWrites = false;
  ClientRun run(m);
  UndoJournaledChanges(run.journal, {m.table, m.dns, m.log});
  EXPECT_EQ(m.table.ReadForwardTable().rows, Machine().table.ReadForwardTable().rows);
  EXPECT_EQ(m.dns.values[u"{LAN}"], u"192.168.1.1");
  EXPECT_TRUE(m.Stored().Empty());
  // Success must clear the count left by the first refusal as well as the entry itself.
  EXPECT_TRUE(m.Stored().routeUndoFailures.empty());
}

TEST(NetworkJournalTest, RoutesOfAnEarlierBootAreDroppedAndItsDnsValuesPutBack) {
  constexpr std::uint64_t kBoot = 1'765'000'000;
  struct Case {
    const char* what;
    std::uint64_t recordedIn;
    std::uint64_t now;
    bool restarted;
  };
  // A difference of 60 seconds still passes as the same boot, since the clock may have been set,
  // while 300 seconds means a restart. A recorded 0 cannot be compared, so its routes are undone
  // as if the machine had kept running.
  const Case cases[] = {
      {"the same boot", kBoot, kBoot, false},
      {"the same boot, the clock set a minute on meanwhile", kBoot, kBoot + 60, false},
      {"the machine restarted an hour later", kBoot, kBoot + 3600, true},
      {"the machine restarted five minutes later", kBoot, kBoot + 300, true},
      {"a record that knows no boot", 0, kBoot + 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    KilledRun(m, c.recordedIn);
    if (c.restarted) m.table.rows = Machine().table.rows;  // Windows' own table again, as after the boot
    std::size_t routeWrites = 0;
    m.table.beforeWrite = [&] { ++routeWrites; };

    ClientRun run(m);
    // The new run's boot time is set before the undo, yet the undo must still compare against the
    // one saved with the old record.
    run.journal.SetBootTime(c.now);
    EXPECT_TRUE(UndoJournaledChanges(run.journal, {m.table, m.dns, m.log, c.now}));
    EXPECT_EQ(m.table.ReadForwardTable().rows, Machine().table.ReadForwardTable().rows);
    // Without a restart there are two writes, one to put the default route back and one to remove
    // the game route. After a restart even a harmless repeat would count here.
    EXPECT_EQ(routeWrites, c.restarted ? 0u : 2u) << "routes dropped, not undone, after a restart";
    // DNS servers are put back in all five cases, because they are stored settings that a restart
    // does not reset.
    EXPECT_EQ(m.dns.values[u"{LAN}"], u"192.168.1.1");
    EXPECT_TRUE(m.Stored().Empty());
    const std::vector<Text> lines = m.LogLines("journal");
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         u"the machine has restarted since 1 routes were added and 1 of its own deleted: Windows "
                         u"has dropped the added ones and restored its own; nothing to undo"),
              c.restarted ? 1 : 0);

    // What this run changes is of this boot, and undone at its exit.
    run.routes.CreateForwardEntry(Route(u"203.0.113.7", u"255.255.255.255", u"192.168.1.1", 11));
    // This route is recorded under the current boot, so it must be removed even in the cases where
    // the older routes were just dropped.
    UndoJournaledChanges(run.journal, {m.table, m.dns, m.log, c.now});
    EXPECT_EQ(m.table.ReadForwardTable().rows, Machine().table.ReadForwardTable().rows);
  }
}

TEST(NetworkJournalTest, TheDefaultRouteComesBackFirst) {
  Machine m;
  ClientRun run(m);
  const Ipv4ForwardRow local = m.table.rows[1];
  const Ipv4ForwardRow ownDefault = m.table.rows[0];
  // The default route is deleted second on purpose: putting routes back in the order of deletion
  // would restore the local one first and fail the check.
  run.routes.DeleteForwardEntries(std::vector{local, ownDefault});

  std::vector<std::uint32_t> order;
  FakeRouteTable& table = m.table;
  struct Recorder final : RoutePort {
    FakeRouteTable& inner;
    std::vector<std::uint32_t>& order;
    Recorder(FakeRouteTable& i, std::vector<std::uint32_t>& o) : inner(i), order(o) {}
    Ipv4ForwardTable ReadForwardTable() override { return inner.ReadForwardTable(); }
    std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override {
      // Notes the destination before passing the row on. Only the undo below goes through this
      // port, so the run's own deletions are not in the list.
      order.push_back(row.destination);
      return inner.CreateForwardEntry(row);
    }
    std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override { return inner.DeleteForwardEntry(row); }
    std::vector<Ipv4AddressRow> ReadAddressTable() override { return {}; }
    std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return {}; }
    std::vector<AdapterReport> ReadAdapters() override { return {}; }
  } recorder(table, order);
  UndoJournaledChanges(run.journal, {recorder, m.dns, m.log});
  EXPECT_EQ(order, (std::vector<std::uint32_t>{ownDefault.destination, local.destination}));
}

TEST(NetworkJournalTest, ARegistryThatRefusesIsLoggedOnceAndTheChangeStillHappens) {
  Machine m;
  // Access is denied before the run is built, so the journal cannot be saved at any point in its
  // life.
  m.registry.DenyAccess(kJournalKey);
  ClientRun run(m);
  EXPECT_EQ(run.routes.CreateForwardEntry(Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000)), 0u);
  EXPECT_EQ(run.routes.CreateForwardEntry(Route(u"31.14.0.0", u"255.255.0.0", u"10.8.0.6", 65540000)), 0u);
  // The machine's two rows and the two added ones: a journal that cannot be saved must not stop
  // the change itself.
  EXPECT_EQ(m.table.rows.size(), 4u);
  const std::vector<sim::LogLine> lines = m.log.Lines();
  // Two changes could not be recorded, but only the first failure is logged, so a long route list
  // cannot flood the log.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const sim::LogLine& l) { return l.area == "journal"; }),
            1);
}

}  // namespace
}  // namespace dezor
