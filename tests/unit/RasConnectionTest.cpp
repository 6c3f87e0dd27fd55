/*
 * Runs the RAS dialer against a simulated RAS on a virtual clock, so that each state change can be
 * checked to the millisecond. A test scripts the next dial, starts it, moves the clock and reads
 * the result. The dialer's state has two sources: notifications that arrive while the loop runs,
 * and status queries that ask the system at once. Both write the same number, which can be a dial
 * state, an error or "no connection", and the message texts follow from it. Dial parameters are
 * read before the dial starts, since the dial sends the credentials they supply.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStateText.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimRas;
using sim::SimRasDialScript;
using sim::VirtualEventLoop;

const RasDialCredentials kCredentials{u"davuravav03\\abc", u"secret", u""};

class RasConnectionTest : public ::testing::Test {
 protected:
  RasConnectionTest() {
    // The entry has to be in the phonebook before a dial; a name that is not there ends the dial
    // start with kEntryNotFound.
    ras_.AddEntry(u"1215221005123", SimRas::Entry{RasEntryProperties{}, kCredentials});
    connection_.EntryName = u"1215221005123";
  }

  // GetDialParams and ConnectEx as the dial start does; the handle, or 0.
  RasHandle Dial(const SimRasDialScript& script) {
    // The script must be set before ConnectEx, because a dial runs by the script in force when it
    // starts.
    ras_.SetScript(script);
    RasHandle handle = 0;
    EXPECT_EQ(connection_.GetDialParams(), 0u);
    EXPECT_EQ(connection_.ConnectEx(handle), 0u);
    return handle;
  }

  // The order matters: the simulated RAS uses the loop and the dialer uses both, so each is built
  // after what it refers to and destroyed before it.
  VirtualEventLoop loop_;
  SimRas ras_{loop_};
  RasConnection connection_{ras_, loop_};
};

TEST_F(RasConnectionTest, DialNotificationsStoreEachStateWithItsTextUntilConnected) {
  SimRasDialScript script;
  script.progressStates = {0, 5, 14};
  script.progressStepMs = 100;
  script.connectAfterMs = 800;
  script.clientIp = u"10.8.0.77";
  const RasHandle handle = Dial(script);
  ASSERT_NE(handle, 0);
  ASSERT_EQ(ras_.Dials().size(), 1u);
  // ConnectEx is given no credentials, so finding them in the dial shows that GetDialParams read
  // them from the entry and the dialer kept them.
  EXPECT_EQ(ras_.Dials()[0].credentials, kCredentials);
  EXPECT_EQ(ras_.Dials()[0].entryName, u"1215221005123");

  struct Step {
    std::uint64_t time;
    std::uint32_t state;
    const char16_t* text;
  };
  // With a step of 100 ms, state 5 comes at 100 and state 14 at 200. The reading at 799 shows that
  // the last state holds until the connection comes at exactly 800.
  const Step steps[] = {
      {1, 0, u"Opening port"},        {100, 5, u"Authenticating"},
      {200, 14, u"Authenticated"},    {799, 14, u"Authenticated"},
      {800, 8192, u"Connected/Online"},
  };
  for (const Step& step : steps) {
    loop_.AdvanceTo(step.time);
    EXPECT_EQ(connection_.ConnectState(), step.state) << "at " << step.time;
    EXPECT_EQ(connection_.GetMessText(), step.text) << "at " << step.time;
    EXPECT_EQ(connection_.StatusStr(), step.text) << "at " << step.time;
  }
  // The address of the tunnel is read as the dial connects.
  EXPECT_EQ(connection_.ClientIP(), u"10.8.0.77");
  // A direct query must agree with what the notifications left behind.
  EXPECT_EQ(connection_.CurrentStatusEx(handle, 0), 0u);
  EXPECT_EQ(connection_.ConnectState(), kRasStateConnected);
}

TEST_F(RasConnectionTest, FailedDialStoresTheErrorNumberWithTheSystemsText) {
  SimRasDialScript script;
  // This is the time at which the dial is decided, for a failure as well: no error at 499, error
  // 691 at 500. RAS error numbers start at 600, so a smaller reading here is still a dial state.
  script.connectAfterMs = 500;
  script.failWithError = 691;
  const RasHandle handle = Dial(script);
  loop_.AdvanceTo(499);
  EXPECT_LT(connection_.ConnectState(), 600u);
  loop_.AdvanceTo(500);
  EXPECT_EQ(connection_.ConnectState(), 691u);
  EXPECT_EQ(connection_.GetMessText(), ras_.ErrorText(691));
  EXPECT_EQ(connection_.StatusStr(), ras_.ErrorText(691));
  EXPECT_TRUE(connection_.ClientIP().empty());
  // The system keeps the failed dial's error until it is hung up.
  connection_.CurrentStatusEx(handle, 0);
  EXPECT_EQ(connection_.ConnectState(), 691u);
}

TEST_F(RasConnectionTest, DialStartFailuresReturnTheNumberAndLeaveTheHandle) {
  struct Case {
    const char* what;
    const char16_t* entryName;
    std::uint32_t dialResult;
    std::uint32_t getParamsFault;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"entry missing", u"0101000", 0, 0, SimRas::kEntryNotFound},
      {"dial refused", u"1215221005123", 633, 0, 633},
      {"credentials unreadable", u"1215221005123", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fault, script and entry name are all set anew for each case, so nothing carries over from
    // the one before.
    ras_.faults.getEntryDialParams = c.getParamsFault;
    SimRasDialScript script;
    script.dialResult = c.dialResult;
    ras_.SetScript(script);
    connection_.EntryName = c.entryName;
    RasHandle handle = 0;
    std::uint32_t result = connection_.GetDialParams();
    // A dial start stops at the first call that fails. Whichever call that was, its number is the
    // result, the handle stays 0 and the status text explains that number.
    if (result == 0) result = connection_.ConnectEx(handle);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(connection_.StatusStr(), ras_.ErrorText(c.expected));
  }
  EXPECT_TRUE(ras_.Dials().empty());
}

TEST_F(RasConnectionTest, CurrentStatusReadsNoConnectionForZeroUnknownDroppedAndHungUpHandles) {
  SimRasDialScript script;
  script.connectAfterMs = 100;
  script.dropAfterMs = 1000;
  script.hangUpMs = 0;
  const RasHandle dropping = Dial(script);
  loop_.AdvanceTo(500);
  ASSERT_EQ(connection_.CurrentStatusEx(dropping, 0), 0u);
  ASSERT_EQ(connection_.ConnectState(), kRasStateConnected);

  // Started at 500, so it is up at 600 and can be hung up at 700. The first dial keeps its own
  // script although this one sets another: it connected at 100 and drops 1000 ms later, at 1100.
  const RasHandle hungUp = Dial(SimRasDialScript{.connectAfterMs = 100, .hangUpMs = 0});
  loop_.AdvanceTo(700);
  ASSERT_EQ(ras_.HangUp(hungUp), 0u);
  loop_.AdvanceTo(1200);  // the first connection dropped at 1100

  // In order: no handle, one never given out, a connection that dropped, and one that was hung up.
  // The dialer must report all four alike.
  const RasHandle handles[] = {0, 0x7777, dropping, hungUp};
  for (const RasHandle handle : handles) {
    SCOPED_TRACE(handle);
    // Start from a connected reading: the query must overwrite it.
    ASSERT_EQ(connection_.CurrentStatusEx(Dial(SimRasDialScript{.connectAfterMs = 0}), 0), 0u);
    ASSERT_EQ(connection_.ConnectState(), kRasStateConnected);
    EXPECT_NE(connection_.CurrentStatusEx(handle, 0), 0u);
    EXPECT_EQ(connection_.ConnectState(), kRasNoConnection);
    EXPECT_EQ(connection_.GetMessText(), ras_.ErrorText(kRasNoConnection));
  }
}

TEST_F(RasConnectionTest, DisconnectPollsEveryFiftyMillisecondsUntilGoneOrThreeSeconds) {
  struct Case {
    std::uint32_t hangUpMs;             // how long the system takes
    std::uint32_t disconnectedStateMs;  // then how long it reads 8193 before forgetting the handle
    std::uint64_t returnsAfter;
    std::uint32_t state;
  };
  // The dialer looks once at the start and then every 50 ms, so the return time is the hang-up
  // time rounded up to a multiple of 50 and capped at 3000: 0 stays 0, 1 gives 50, 120 gives 150.
  // Reading 8193 also ends the wait, which is why the fourth case returns at 150 although the
  // handle is still known for another second.
  const Case cases[] = {
      {0, 0, 0, kRasNoConnection},
      {1, 0, 50, kRasNoConnection},
      {120, 0, 150, kRasNoConnection},
      {120, 1000, 150, kRasStateDisconnected},
      {2999, 0, 3000, kRasNoConnection},
      {3001, 0, 3000, kRasStateConnected},  // gives up at the cap, still up
      {60000, 0, 3000, kRasStateConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hangUpMs << " " << c.disconnectedStateMs);
    const RasHandle handle = Dial(SimRasDialScript{.connectAfterMs = 10,
                                                   .hangUpMs = c.hangUpMs,
                                                   .disconnectedStateMs = c.disconnectedStateMs});
    loop_.AdvanceBy(100);
    const std::uint64_t start = loop_.Now();
    // The result is 0 even when the wait gives up at the cap. Only ConnectState tells a caller
    // whether the connection is really gone.
    EXPECT_EQ(connection_.DisconnectEx(handle, 0, true, 3000), 0u);
    EXPECT_EQ(loop_.Now() - start, c.returnsAfter);
    EXPECT_EQ(connection_.ConnectState(), c.state);
    EXPECT_EQ(ras_.HangUps().back(), handle);
  }
}

TEST_F(RasConnectionTest, DisconnectWaitRunsTimersAndEndsAtOnceForADeadHandle) {
  const RasHandle handle = Dial(SimRasDialScript{.connectAfterMs = 10, .hangUpMs = 400});
  loop_.AdvanceBy(100);
  int ticks = 0;
  const auto timer = loop_.CreateTimer("probe", 100, [&ticks] { ++ticks; });
  timer->SetEnabled(true);
  // The wait runs the event loop and does not block it, so other timers' handlers run before this
  // call returns. A caller must expect its own state to have changed across it.
  connection_.DisconnectEx(handle, 0, false, 3000);
  // Ticks due at 200, 300 and 400 ran inside the wait; at 500 the poll finds
  // the connection gone first.
  EXPECT_EQ(ticks, 3);

  const std::uint64_t start = loop_.Now();
  // When the hang-up itself is refused there is nothing to wait for: the error comes back with the
  // clock unmoved, and the state still ends as no connection.
  EXPECT_EQ(connection_.DisconnectEx(handle, 0, true, 3000), SimRas::kInvalidHandle);
  EXPECT_EQ(connection_.DisconnectEx(0, 0, true, 3000), SimRas::kInvalidHandle);
  EXPECT_EQ(loop_.Now(), start);
  EXPECT_EQ(connection_.ConnectState(), kRasNoConnection);
}

TEST_F(RasConnectionTest, ErrorReportedAfterTheHangUpOfAnUndecidedDialReachesConnectState) {
  SimRasDialScript script;
  script.neverDecides = true;
  script.hangUpMs = 100;
  script.errorAfterHangUp = 619;
  // Counted from the hang-up call at 17000, not from the moment the handle is gone at 17100, so
  // the error arrives at 17500. It overwrites the "no connection" that DisconnectEx left, so that
  // reading is not final after an undecided dial.
  script.errorAfterHangUpMs = 500;
  const RasHandle handle = Dial(script);
  loop_.AdvanceTo(17000);
  ASSERT_LT(connection_.ConnectState(), 600u);
  connection_.DisconnectEx(handle, 0, true, 3000);
  EXPECT_EQ(connection_.ConnectState(), kRasNoConnection);
  loop_.AdvanceTo(17500);
  EXPECT_EQ(connection_.ConnectState(), 619u);
}

TEST_F(RasConnectionTest, EntryQueriesAndDeletion) {
  RasEntryProperties props;
  props.localPhoneNumber = u"vpn7.example.net";
  ras_.AddEntry(u"1215221005124", SimRas::Entry{props, std::nullopt});

  // Zero means that the name is free for a new entry, so a name already in the phonebook counts as
  // an error here.
  EXPECT_EQ(connection_.ValidateName(u"1215221005124"), SimRas::kAlreadyExists);
  EXPECT_EQ(connection_.ValidateName(u""), SimRas::kInvalidName);
  EXPECT_EQ(connection_.ValidateName(u"0101000"), 0u);

  connection_.EntryName = u"1215221005124";
  EXPECT_EQ(connection_.GetEntryProperties(), 0u);
  EXPECT_EQ(connection_.PhoneCanonical(), u"vpn7.example.net");
  EXPECT_EQ(connection_.DeletePhonebook(), 0u);
  // A successful deletion clears the name, so it must be set again before the next call on an
  // entry. A failed deletion leaves it alone, as the end of this test shows.
  EXPECT_TRUE(connection_.EntryName.empty());
  EXPECT_FALSE(ras_.FindEntry(u"1215221005124"));

  // Once the entry is gone the phone number read before stays.
  connection_.EntryName = u"1215221005124";
  EXPECT_EQ(connection_.GetEntryProperties(), SimRas::kEntryNotFound);
  EXPECT_EQ(connection_.PhoneCanonical(), u"vpn7.example.net");
  EXPECT_EQ(connection_.DeletePhonebook(), SimRas::kEntryNotFound);
  EXPECT_EQ(connection_.EntryName, u"1215221005124");
  EXPECT_EQ(connection_.StatusStr(), ras_.ErrorText(SimRas::kEntryNotFound));
}

TEST_F(RasConnectionTest, GetConnectionReadsTheFirstListedConnection) {
  EXPECT_NE(connection_.GetConnection(), 0u);
  EXPECT_TRUE(connection_.CurConnName().empty());
  EXPECT_EQ(connection_.CurRasConn(), 0);

  // Added first, so it is listed first. GetConnection takes the head of the list whoever dialled
  // it, so a caller has to compare the handle or the name before treating the result as its own
  // connection.
  const RasHandle foreign = ras_.AddForeignConnection(u"Office");
  const RasHandle ours = Dial(SimRasDialScript{});
  EXPECT_EQ(connection_.GetConnection(), 0u);
  EXPECT_EQ(connection_.CurConnName(), u"Office");
  EXPECT_EQ(connection_.CurRasConn(), foreign);

  ras_.HangUp(foreign);
  // Lets the hang-up run its course on the virtual clock before the list is read again.
  loop_.AdvanceBy(1000);
  EXPECT_EQ(connection_.GetConnection(), 0u);
  EXPECT_EQ(connection_.CurConnName(), u"1215221005123");
  EXPECT_EQ(connection_.CurRasConn(), ours);
}

TEST_F(RasConnectionTest, ProtocolReadFailsUntilConnected) {
  const RasHandle handle = Dial(SimRasDialScript{.connectAfterMs = 800, .clientIp = u"10.8.0.9"});
  loop_.AdvanceTo(400);
  // The tunnel has no address before the connection is up at 800, so a read at 400 fails and
  // leaves ClientIP empty.
  EXPECT_EQ(connection_.GetProtocolEx(handle), SimRas::kProjectionNotDone);
  EXPECT_TRUE(connection_.ClientIP().empty());
  loop_.AdvanceTo(900);
  EXPECT_EQ(connection_.GetProtocolEx(handle), 0u);
  EXPECT_EQ(connection_.ClientIP(), u"10.8.0.9");
  EXPECT_EQ(connection_.GetProtocolEx(0x7777), SimRas::kInvalidHandle);
}

TEST_F(RasConnectionTest, NotificationsAfterTheDialerIsGoneAreDropped) {
  auto dialer = std::make_unique<RasConnection>(ras_, loop_);
  dialer->EntryName = u"1215221005123";
  RasHandle handle = 0;
  ASSERT_EQ(dialer->ConnectEx(handle), 0u);
  // Destroying the dialer does not hang up. The dial goes on and connects, so whoever still holds
  // the handle has to end it, and notifications on the way must not touch the destroyed object.
  dialer.reset();
  loop_.AdvanceTo(2000);  // states and the connection arrive with nobody to take them
  EXPECT_TRUE(ras_.ConnectedAt(handle));
}

TEST(RasStateNameTest, NamesTheStateRangesAndNothingElse) {
  struct Case {
    std::uint32_t state;
    const char16_t* name;  // nullptr: an error number
  };
  // The rows test the edges of three ranges: 24 has a name and 25 has none, and the same goes for
  // 4100 and 4101, and for 8193 and 8194. Numbers such as 601 and 691 must stay nameless, or an
  // error would read as a dial state.
  const Case cases[] = {
      {0, u"Opening port"},        {24, u"Applying settings"},  {25, nullptr},
      {4096, u"Interactive"},      {4100, u"Waiting for EAP information"},
      {4101, nullptr},             {601, nullptr},              {691, nullptr},
      {8192, u"Connected/Online"}, {8193, u"Disconnected"},     {8194, nullptr},
  };
  for (const Case& c : cases) {
    const auto name = RasStateName(c.state);
    if (c.name) {
      EXPECT_EQ(name, Text(c.name)) << c.state;
    } else {
      EXPECT_FALSE(name) << c.state;
    }
  }
}

}  // namespace
}  // namespace dezor
