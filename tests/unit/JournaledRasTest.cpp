// The connection engine's phonebook entries in the change journal: on record
// before they are written, marked once dialed, off the record once deleted
// with their connection down; and what a kill leaves of them (the entry, its
// credentials, a dial or a connection) undone at the next start.
#include <gtest/gtest.h>

#include "core/netconfig/JournaledRas.h"
#include "core/netconfig/UndoJournaledChanges.h"
#include "core/netconfig/UndoRasEntries.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"
#include "unit/JournalTestMachine.h"

namespace dezor {
namespace {

using sim::SimRas;
using sim::SimRasDialScript;

constexpr TextView kEntry = u"05269538534";

// The machine outlives every RasRun made over it, so ending a RasRun's scope stands for a kill:
// the registry, the phonebook and the connections stay, and the next RasRun finds them.
struct RasMachine : test::JournalMachine {
  // The constructor's body runs once all members are built, so ras is ready here although it is
  // declared further down. The entry never passes through the journal, so an undo that deleted
  // more than what is on record would show in EntryNames.
  RasMachine() { ras.AddEntry(u"Office", SimRas::Entry{}); }  // another program's

  // Declared before ras, which keeps time by it; members are built in the order of their
  // declaration.
  sim::VirtualEventLoop loop;
  SimRas ras{loop};

  std::vector<Text> Connections() {
    std::vector<Text> names;
    for (const RasActiveConnection& connection : ras.ActiveConnections()) names.push_back(connection.entryName);
    return names;
  }
  // The undo at start, over the machine.
  bool Undo(NetworkJournal& journal) {
    // The RAS port and the loop are pointers set apart from the three required ports. The undo
    // needs the loop as well as the RAS port, because it has to let time pass while a connection
    // goes down.
    UndoPorts ports{table, dns, log};
    ports.ras = &ras;
    ports.loop = &loop;
    return UndoJournaledChanges(journal, ports);
  }
};

// One run of the client: the journal and the journaled RAS over the machine.
struct RasRun {
  // The journal is declared before the journaled RAS built on it, and is loaded before any call,
  // so that entries left by an earlier run are known to this one.
  explicit RasRun(RasMachine& m) : journal(m.registry, test::kJournalKey, m.log), ras(m.ras, journal) {
    journal.Load();
  }
  // What the connection engine does to start an attempt.
  RasHandle WriteAndDial(TextView entry = kEntry) {
    // Each 0 is the system's success code. The calls go through the journaled RAS, which records
    // the entry first and marks it dialed later.
    EXPECT_EQ(ras.SetEntryProperties(entry, RasEntryProperties{}), 0u);
    EXPECT_EQ(ras.SetEntryDialParams(entry, {u"player01", u"s3cret", u""}), 0u);
    RasHandle handle = 0;
    // Returns with the dial only started: a test that wants a connection must advance the loop
    // afterwards.
    EXPECT_EQ(ras.Dial(entry, {u"player01", u"s3cret", u""}, handle, nullptr), 0u);
    return handle;
  }
  NetworkJournal journal;
  JournaledRas ras;
};

TEST(JournaledRasTest, TheEntryIsOnRecordBeforeItIsWrittenAndMarkedOnceItsDialStarted) {
  RasMachine m;
  RasRun run(m);
  bool recordedFirst = false;
  // Runs after each journal write and reads the registry as a fresh start would. While the stored
  // record is not yet marked dialed, the entry is looked up in the bare RAS beneath the journal;
  // it must still be absent there, or a kill between the two writes would leave an entry nobody
  // knows of.
  m.registry.afterWrite = [&](std::size_t) {
    const JournalEntries stored = m.Stored();
    const RasEntryRecord* record = stored.FindRasEntry(kEntry);
    if (record && !record->dialed) recordedFirst = !m.ras.FindEntry(kEntry).has_value();
  };
  run.WriteAndDial();
  m.registry.afterWrite = nullptr;
  EXPECT_TRUE(recordedFirst) << "the record was written before the entry";
  // The fields are the entry's name, whether it was dialed, and how many undos have failed on it
  // so far.
  EXPECT_EQ(m.Stored().rasEntries, (std::vector<RasEntryRecord>{{Text(kEntry), true, 0}}));
}

TEST(JournaledRasTest, TheRecordGoesOnceTheEntryIsDeletedAndItsConnectionDown) {
  struct Case {
    const char* what;
    // Calls go through run.ras so that the journal sees them, while scripts and faults are set on
    // m.ras, the system beneath it.
    std::function<void(RasMachine&, RasRun&)> attempt;
    bool recordLeft;  // after the attempt
  };
  const Case cases[] = {
      {"never dialed, deleted",
       [](RasMachine&, RasRun& run) {
         run.ras.SetEntryProperties(kEntry, RasEntryProperties{});
         run.ras.DeleteEntry(kEntry);
       },
       false},
      {"dialed, hung up, deleted",
       [](RasMachine& m, RasRun& run) {
         const RasHandle handle = run.WriteAndDial();
         m.loop.AdvanceBy(2000);
         run.ras.HangUp(handle);
         run.ras.DeleteEntry(kEntry);
       },
       false},
      {"connected and deleted (as the engine does once up): the connection stays",
       [](RasMachine& m, RasRun& run) {
         run.WriteAndDial();
         m.loop.AdvanceBy(2000);
         // Deleting the entry does not end the connection, so the record has to stay: after a
         // kill, it is what tells the next start to hang up.
         run.ras.DeleteEntry(kEntry);
       },
       true},
      {"connected, deleted, then hung up",
       [](RasMachine& m, RasRun& run) {
         const RasHandle handle = run.WriteAndDial();
         m.loop.AdvanceBy(2000);
         run.ras.DeleteEntry(kEntry);
         // The same two steps as in the hung-up case, in the other order; whichever comes last
         // takes the record off.
         run.ras.HangUp(handle);
       },
       false},
      {"dropped by itself, its hang-up refused, deleted",
       [](RasMachine& m, RasRun& run) {
         m.ras.SetScript({.dropAfterMs = 1000});
         const RasHandle handle = run.WriteAndDial();
         m.loop.AdvanceBy(5000);
         // The connection dropped after 1000 of the 5000 ms, so there is nothing left to hang up
         // and the call fails. That failure must not keep the record, since the connection is down
         // all the same.
         EXPECT_NE(run.ras.HangUp(handle), 0u);
         run.ras.DeleteEntry(kEntry);
       },
       false},
      {"the entry's write refused",
       [](RasMachine& m, RasRun& run) {
         m.ras.faults.setEntryProperties = 5;
         // The record was made before the refused write, so it has to be taken off again; the
         // caller still gets the system's own error.
         EXPECT_EQ(run.ras.SetEntryProperties(kEntry, RasEntryProperties{}), 5u);
       },
       false},
      {"the deletion refused",
       [](RasMachine& m, RasRun& run) {
         run.ras.SetEntryProperties(kEntry, RasEntryProperties{});
         // Set after the entry was written, so only the deletion fails. The entry is still there
         // and stays on record for a later undo.
         m.ras.faults.deleteEntry = 5;
         run.ras.DeleteEntry(kEntry);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasMachine m;
    RasRun run(m);
    c.attempt(m, run);
    // The stored journal and the run's own copy are both checked: a change made in memory but not
    // saved would make them differ.
    EXPECT_EQ(m.Stored().FindRasEntry(kEntry) != nullptr, c.recordLeft);
    EXPECT_EQ(run.journal.Entries().FindRasEntry(kEntry) != nullptr, c.recordLeft);
  }
}

TEST(JournaledRasTest, WhatAKillLeftIsHungUpAndDeletedAtTheNextStart) {
  struct Case {
    const char* what;
    SimRasDialScript script;
    std::uint64_t killedAfterMs;
    bool engineDeletedEntry;  // as it does once connected
  };
  const Case cases[] = {
      {"killed mid-dial", {.neverDecides = true, .hangUpMs = 400}, 500, false},
      {"killed while connected", {.hangUpMs = 400}, 2000, false},
      {"killed while connected, the entry deleted already", {.hangUpMs = 400}, 2000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasMachine m;
    m.ras.SetScript(c.script);
    // Made outside the journal and up throughout, so the undo has to pick out its own connection
    // among several.
    const RasHandle foreign = m.ras.AddForeignConnection(u"Office");
    {
      RasRun run(m);
      run.WriteAndDial();
      m.loop.AdvanceBy(c.killedAfterMs);
      if (c.engineDeletedEntry) run.ras.DeleteEntry(kEntry);
    }  // killed
    EXPECT_EQ(m.Connections(), (std::vector<Text>{u"Office", Text(kEntry)}));

    RasRun next(m);
    const std::uint64_t start = m.loop.Now();
    EXPECT_TRUE(m.Undo(next.journal));
    // The script makes a hang-up take 400 ms, and the virtual clock moves only when the loop is
    // run, so this shows that the undo ran it until the connection was gone.
    EXPECT_GE(m.loop.Now() - start, 400u) << "the start waited for the connection to go";
    EXPECT_EQ(m.Connections(), (std::vector<Text>{u"Office"}));
    // Exactly one hang-up, with the handle of the client's own dial.
    EXPECT_EQ(m.ras.HangUps(), (std::vector<RasHandle>{m.ras.Dials().front().handle}));
    EXPECT_NE(m.ras.HangUps().front(), foreign);
    EXPECT_EQ(m.ras.EntryNames(), (std::vector<Text>{u"Office"}));
    EXPECT_TRUE(m.Stored().Empty());
    const std::vector<Text> lines = m.LogLines("journal");
    // The hang-up is logged first and the entry last, which fixes the order of the undo's steps.
    EXPECT_EQ(lines.front(), u"hung up the connection of the phonebook entry 05269538534");
    EXPECT_EQ(lines.back(), c.engineDeletedEntry
                                ? u"the phonebook entry 05269538534 (dialed) was deleted already"
                                : u"deleted the phonebook entry 05269538534 (dialed) with its saved credentials");
    // The password given in WriteAndDial must not reach the log, even where the log speaks of
    // saved credentials.
    for (const Text& line : lines) EXPECT_EQ(line.find(u"s3cret"), Text::npos);
  }
}

TEST(JournaledRasTest, AnEntryTheSystemWillNotDeleteIsTriedAgainThenGivenUp) {
  RasMachine m;
  {
    RasRun run(m);
    run.ras.SetEntryProperties(kEntry, RasEntryProperties{});
  }
  m.ras.faults.deleteEntry = 5;
  for (std::uint32_t start = 1; start <= kUndoAttempts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    // A new run each time, so the count of refusals has to come back from the registry. With three
    // attempts the record reads 1 after the first start, 2 after the second, and is gone after the
    // third.
    RasRun run(m);
    m.Undo(run.journal);
    const std::vector<RasEntryRecord> expected =
        start < kUndoAttempts ? std::vector<RasEntryRecord>{{Text(kEntry), false, start}} : std::vector<RasEntryRecord>{};
    EXPECT_EQ(m.Stored().rasEntries, expected);
  }
  const std::vector<Text> lines = m.LogLines("journal");
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       u"could not delete the phonebook entry 05269538534 (never dialed): error 5"),
            3);
  EXPECT_EQ(lines.back(), u"gave up on the phonebook entry 05269538534 after 3 refusals");
}

TEST(JournaledRasTest, AConnectionThatWillNotGoIsWaitedForOnlySoLong) {
  RasMachine m;
  // Far longer than the undo is willing to wait, so the connection is still up when the wait ends.
  m.ras.SetScript({.hangUpMs = 60'000});
  {
    RasRun run(m);
    run.WriteAndDial();
    m.loop.AdvanceBy(2000);
  }
  RasRun next(m);
  const std::uint64_t start = m.loop.Now();
  m.Undo(next.journal);
  // One poll is allowed on top of the wait, as the time can run out between two looks at the
  // connection.
  EXPECT_LE(m.loop.Now() - start, kLeftoverHangUpWaitMs + kLeftoverHangUpPollMs);
  EXPECT_EQ(m.Stored().rasEntries, (std::vector<RasEntryRecord>{{Text(kEntry), true, 1}}))
      << "still up: tried again at the next start";
  EXPECT_FALSE(m.ras.FindEntry(kEntry).has_value()) << "the entry and its credentials go all the same";
  const std::vector<Text> lines = m.LogLines("journal");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      u"the connection of the phonebook entry 05269538534 is still up after 3000 ms"),
            lines.end());
}

}  // namespace
}  // namespace dezor
