/*
 * Checks the step that ends a connection attempt: it hangs up the recorded handle, waits until the
 * system lets the connection go, deletes the entry and sets the handle to 0. A simulated RAS and a
 * virtual clock play the system, so the time passed on that clock is the time the step waited. A
 * test first brings the system into a state by adding entries and dialling, then fills the
 * ConnectionRecord with what the client believes is in use, and only then runs the step. The
 * outcome is read from both sides, the record and the simulated system.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/vpn/ConnectionRecord.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimRas;
using sim::SimRasDialScript;
using sim::VirtualEventLoop;

constexpr char16_t kEntry[] = u"12159450734";
constexpr char16_t kOtherEntry[] = u"Office";

// GoogleTest builds a new fixture object for each test, so entries, hang-ups and the clock start
// afresh.
class HangUpAndRemoveEntryTest : public ::testing::Test {
 protected:
  // A dial of `entryName` that is up by the time the test looks.
  RasHandle Connect(TextView entryName, std::uint32_t hangUpMs = 100) {
    ras_.AddEntry(entryName, SimRas::Entry{});
    // The connection is up 10 ms after the dial, well within the 100 ms advanced below. hangUpMs
    // is how long it stays listed after its hang-up.
    ras_.SetScript(SimRasDialScript{.connectAfterMs = 10, .hangUpMs = hangUpMs});
    RasHandle handle = 0;
    // An ASSERT_ macro cannot be used here, because it returns without a value and this function
    // returns a handle.
    EXPECT_EQ(ras_.Dial(entryName, RasDialCredentials{}, handle, nullptr), 0u);
    loop_.AdvanceBy(100);
    return handle;
  }
  // Asks the simulated system and not the record, so it still tells the truth after the record's
  // handle is cleared.
  bool Listed(RasHandle handle) const {
    for (const RasActiveConnection& listed : ras_.ActiveConnections()) {
      if (listed.handle == handle) return true;
    }
    return false;
  }

  // Declared first because ras_ and connection_ are built from it; members are initialised in this
  // order and destroyed in reverse.
  VirtualEventLoop loop_;
  SimRas ras_{loop_};
  RasConnection connection_{ras_, loop_};
  ConnectionRecord record_;
};

TEST_F(HangUpAndRemoveEntryTest, NothingToDoWithoutHandleOrEntry) {
  ras_.AddEntry(kOtherEntry, SimRas::Entry{});
  const RasHandle foreign = ras_.AddForeignConnection(kOtherEntry);
  // First a name the system has no entry for, then an empty one. With no handle either, the other
  // program's connection and entry must stay and no time may pass.
  for (const char16_t* entryInUse : {kEntry, u""}) {
    SCOPED_TRACE(testing::PrintToString(Text(entryInUse)));
    record_.entryName = entryInUse;
    const std::uint64_t start = loop_.Now();
    HangUpAndRemoveEntry(record_, connection_);
    EXPECT_EQ(loop_.Now(), start);
    EXPECT_TRUE(ras_.HangUps().empty());
    EXPECT_EQ(ras_.EntryNames(), std::vector<Text>{kOtherEntry});
    EXPECT_TRUE(Listed(foreign));
    EXPECT_EQ(record_.handle, 0);
  }
}

TEST_F(HangUpAndRemoveEntryTest, HangsUpTheHandleAndDeletesTheEntry) {
  const RasHandle handle = Connect(kEntry);
  record_.handle = handle;
  record_.entryName = kEntry;
  const std::uint64_t start = loop_.Now();
  HangUpAndRemoveEntry(record_, connection_);
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{handle});
  EXPECT_EQ(loop_.Now() - start, 100u);  // waited until the system let the connection go
  EXPECT_FALSE(Listed(handle));
  EXPECT_EQ(record_.handle, 0);
  EXPECT_TRUE(ras_.EntryNames().empty());
  // A successful deletion also empties the name held by the connection object; a refused one
  // leaves it, as FailuresInsideAreIgnored shows.
  EXPECT_TRUE(connection_.EntryName.empty());
  EXPECT_EQ(record_.entryName, kEntry);  // the name is the attempt's record, kept
}

TEST_F(HangUpAndRemoveEntryTest, WithoutHandleTheEntrysConnectionIsHungUpOnlyWhenListedFirst) {
  struct Case {
    const char* what;
    bool foreignFirst;
    bool expectHangUp;
  };
  const Case cases[] = {
      {"ours listed first", false, true},
      {"another program's connection listed first", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualEventLoop loop;
    SimRas ras(loop);
    RasConnection connection(ras, loop);
    ConnectionRecord record;
    std::optional<RasHandle> foreign;
    // Added before our own dial, so that it comes first in the list of active connections.
    if (c.foreignFirst) foreign = ras.AddForeignConnection(kOtherEntry);
    ras.AddEntry(kEntry, SimRas::Entry{});
    RasHandle ours = 0;
    ASSERT_EQ(ras.Dial(kEntry, RasDialCredentials{}, ours, nullptr), 0u);
    loop.AdvanceBy(1000);
    // The handle stays 0 although our connection is up, so the step can find it only through the
    // system's list.
    record.entryName = kEntry;

    HangUpAndRemoveEntry(record, connection);

    EXPECT_EQ(ras.HangUps(), c.expectHangUp ? std::vector<RasHandle>{ours} : std::vector<RasHandle>{});
    EXPECT_TRUE(ras.EntryNames().empty());  // deleted in any case
    if (foreign) {
      const auto listed = ras.ActiveConnections();
      ASSERT_FALSE(listed.empty());
      EXPECT_EQ(listed.front().handle, *foreign);
    }
  }
}

TEST_F(HangUpAndRemoveEntryTest, FailuresInsideAreIgnored) {
  // A handle that dropped long ago, and an entry the system refuses to delete.
  ras_.AddEntry(kEntry, SimRas::Entry{});
  ras_.SetScript(SimRasDialScript{.connectAfterMs = 10, .dropAfterMs = 50});
  RasHandle dropped = 0;
  ASSERT_EQ(ras_.Dial(kEntry, RasDialCredentials{}, dropped, nullptr), 0u);
  loop_.AdvanceBy(1000);
  ras_.faults.deleteEntry = 5;
  record_.handle = dropped;
  record_.entryName = kEntry;
  const std::uint64_t start = loop_.Now();

  HangUpAndRemoveEntry(record_, connection_);

  EXPECT_EQ(loop_.Now(), start);  // nothing to wait for
  // The dropped handle is still hung up once, but as its connection is gone the step does not
  // wait.
  EXPECT_EQ(ras_.HangUps(), std::vector<RasHandle>{dropped});
  EXPECT_EQ(record_.handle, 0);
  EXPECT_EQ(ras_.EntryNames(), std::vector<Text>{kEntry});
  EXPECT_EQ(connection_.EntryName, kEntry);
}

TEST_F(HangUpAndRemoveEntryTest, ANewDialStartedDuringTheWaitKeepsItsHandleAndEntry) {
  // A hang-up of 500 ms leaves room for the timer at 120 ms to fire inside the wait.
  const RasHandle old = Connect(kEntry, 500);
  record_.handle = old;
  record_.entryName = kEntry;
  // A command that runs inside the wait and dials the next attempt.
  RasHandle next = 0;
  const auto command = loop_.CreateTimer("command", 120, [&] {
    // Turned off at once so that it dials a single time. It is looked up by name because an auto
    // variable cannot be used in its own initialiser.
    loop_.FindTimer("command")->SetEnabled(false);
    record_.entryName = u"12159450999";
    ras_.AddEntry(record_.entryName, SimRas::Entry{});
    EXPECT_EQ(ras_.Dial(record_.entryName, RasDialCredentials{}, next, nullptr), 0u);
    record_.handle = next;
  });
  command->SetEnabled(true);

  HangUpAndRemoveEntry(record_, connection_);
  loop_.AdvanceBy(100);

  ASSERT_NE(next, 0);
  // The step has to finish with the old handle and name. Acting on the record as it stands after
  // the wait would clear the new handle and delete the new entry.
  EXPECT_EQ(record_.handle, next);
  EXPECT_TRUE(Listed(next));
  EXPECT_FALSE(Listed(old));
  EXPECT_EQ(ras_.EntryNames(), std::vector<Text>{u"12159450999"});
}

}  // namespace
}  // namespace dezor
