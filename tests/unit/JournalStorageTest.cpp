// How the change journal keeps itself in the registry: a full record at the
// first save of each run, then one value per save with what changed, so a
// save costs what changed; a write torn anywhere leaves a journal that is
// still a true account of the machine.
#include <gtest/gtest.h>

#include <limits>

#include "core/netconfig/JournalCodec.h"
#include "core/netconfig/UndoJournaledChanges.h"
#include "unit/JournalTestMachine.h"

namespace dezor {
namespace {

using test::GameRoutes;
using test::Route;
using Machine = test::JournalMachine;
using ClientRun = test::JournalClientRun;

const Ipv4ForwardRow kServerRoute = Route(u"203.0.113.7", u"255.255.255.255", u"192.168.1.1", 11);
const Ipv4ForwardRow kBypassRoute = Route(u"198.51.100.9", u"255.255.255.255", u"192.168.1.1", 11);

// Two runs of the client on one machine, the first killed at its end, the
// second starting with the undo: full records and change values of every
// kind, large and small.
void TwoRuns(Machine& m) {
  {
    ClientRun run(m);
    const Ipv4ForwardRow ownDefault = m.table.rows[0];
    run.routes.CreateForwardEntry(kServerRoute);
    run.routes.DeleteForwardEntry(ownDefault);
    run.dns.WriteNameServer(u"{LAN}", u"8.8.8.8");
    run.routes.CreateForwardEntries(GameRoutes(40));
    run.routes.CreateForwardEntry(kBypassRoute);
    run.routes.DeleteForwardEntries(GameRoutes(40));
    run.dns.WriteNameServer(u"{PPP}", u"8.8.8.8");
  }
  ClientRun run(m);
  UndoJournaledChanges(run.journal, {m.table, m.dns, m.log});
  run.routes.CreateForwardEntries(GameRoutes(3));
  run.dns.WriteNameServer(u"{LAN}", u"223.5.5.5");
  run.routes.DeleteForwardEntry(m.table.rows[0]);
  run.dns.WriteNameServer(u"{LAN}", u"192.168.1.1");
}

TEST(JournalStorageTest, AWriteTornAnywhereLeavesAJournalWhoseUndoPutsTheMachineBack) {
  // Each write of the two runs, and what a fresh start reads after it.
  std::vector<JournalEntries> readAfter;
  std::vector<std::size_t> sizes;
  {
    Machine m;
    m.registry.afterWrite = [&](std::size_t size) {
      sizes.push_back(size);
      readAfter.push_back(m.Stored());
    };
    TwoRuns(m);
  }
  ASSERT_GE(sizes.size(), 10u);

  const Machine untouched;
  for (std::size_t write = 1; write <= sizes.size(); ++write) {
    const std::size_t size = sizes[write - 1];
    for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
      SCOPED_TRACE("write " + std::to_string(write) + " torn after " + std::to_string(kept) + " of " +
                   std::to_string(size) + " bytes");
      Machine m;
      m.registry.tearAtWrite = {write, kept};
      EXPECT_THROW(TwoRuns(m), test::Killed);
      m.registry.tearAtWrite.reset();
      // Read back as it stood before the torn write.
      EXPECT_EQ(m.Stored(), write == 1 ? JournalEntries{} : readAfter[write - 2]);

      ClientRun next(m);
      UndoJournaledChanges(next.journal, {m.table, m.dns, m.log});
      EXPECT_EQ(m.table.ReadForwardTable().rows, Machine().table.ReadForwardTable().rows);
      EXPECT_EQ(m.dns.values[u"{LAN}"], u"192.168.1.1");
      EXPECT_EQ(m.dns.values[u"{PPP}"], u"");
      EXPECT_TRUE(m.Stored().Empty());
    }
  }
}

TEST(JournalStorageTest, ASaveCostsWhatChangedNotTheWholeJournal) {
  Machine m;
  ClientRun run(m);
  run.routes.CreateForwardEntries(GameRoutes(2000));
  const std::size_t full = m.registry.written;
  ASSERT_GT(full, 2000u * 16);

  std::size_t before = m.registry.written;
  run.routes.CreateForwardEntry(kServerRoute);
  EXPECT_LT(m.registry.written - before, 100u) << "one route beside 2000 on record";

  // Many one-route lists: each costs about its route; the full records that
  // now and then take the place of the changes stay a small share.
  constexpr std::size_t kLists = 3 * NetworkJournal::kMaxChangeValues;
  before = m.registry.written;
  for (std::size_t i = 0; i < kLists; ++i) {
    if (i % 2 == 0) {
      run.routes.DeleteForwardEntry(kServerRoute);
    } else {
      run.routes.CreateForwardEntry(kServerRoute);
    }
  }
  EXPECT_LT(m.registry.written - before, kLists * 100 + 4 * full);
  EXPECT_LE(m.registry.ValueCount(test::kJournalKey), NetworkJournal::kMaxChangeValues + 2);
  EXPECT_EQ(m.Stored(), run.journal.Entries());
}

TEST(JournalStorageTest, EachRunBeginsWithAFullRecordThatTakesThePlaceOfTheChangesBeforeIt) {
  Machine m;
  {
    ClientRun run(m);
    run.routes.CreateForwardEntries(GameRoutes(2000));
    for (std::uint32_t i = 1; i <= 5; ++i) {
      Ipv4ForwardRow host = kServerRoute;
      host.destination += i << 24;
      run.routes.CreateForwardEntry(host);
    }
  }
  EXPECT_EQ(m.registry.ValueCount(test::kJournalKey), 6u) << "one full record and five changes";
  EXPECT_EQ(m.Stored().addedRoutes.size(), 2005u);

  ClientRun next(m);
  EXPECT_EQ(next.journal.Entries().addedRoutes.size(), 2005u);
  next.routes.CreateForwardEntry(kBypassRoute);
  EXPECT_EQ(m.registry.ValueCount(test::kJournalKey), 2u) << "two full records, no change left";
  EXPECT_EQ(m.Stored().addedRoutes.size(), 2006u);
}

TEST(JournalStorageTest, SequenceNumbersNeverRunOutAndARecordNumberedPastAnyJournalIsDamage) {
  constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t sequence;  // of the newer full record found
    bool read;               // its entries are this run's start
    bool saved;              // this run's saves are written and read at the next start
  };
  const Case cases[] = {
      {NetworkJournal::kMaxSequence - 2, true, true},
      {NetworkJournal::kMaxSequence, true, false},
      {NetworkJournal::kMaxSequence + 1, false, true},
      {kTop - 1, false, true},
      {kTop, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    Machine m;
    JournalRecord found{c.sequence, 0, {}};
    found.entries.addedRoutes = {IdentityOf(kServerRoute)};
    m.registry.Set(test::kJournalKey, NetworkJournal::kFirstValue, EncodeJournal(found));
    JournalRecord older{3, 0, {}};
    older.entries.addedRoutes = {IdentityOf(kBypassRoute)};
    m.registry.Set(test::kJournalKey, NetworkJournal::kSecondValue, EncodeJournal(older));
    const JournalEntries& start = c.read ? found.entries : older.entries;

    NetworkJournal journal(m.registry, test::kJournalKey, m.log);
    journal.Load();
    EXPECT_EQ(journal.Entries(), start);
    journal.RecordNameServer(u"{LAN}", u"192.168.1.1");
    EXPECT_EQ(journal.Save(), c.saved);
    journal.RecordRasEntry(u"1215930745");
    EXPECT_EQ(journal.Save(), c.saved);

    NetworkJournal next(m.registry, test::kJournalKey, m.log);
    next.Load();
    EXPECT_EQ(next.Entries(), c.saved ? journal.Entries() : start);
  }
}

}  // namespace
}  // namespace dezor
