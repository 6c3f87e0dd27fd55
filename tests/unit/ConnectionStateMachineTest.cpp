#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/vpn/ConnectionStateMachine.h"
#include "platform/sim/MemoryLog.h"

namespace dezor {
namespace {

using enum ConnectionPhase;

TEST(ConnectionStateMachineTest, TheTableAllowsTheRoadsOfAConnectionAndNothingElse) {
  const std::set<std::pair<ConnectionPhase, ConnectionPhase>> allowed = {
      {Idle, Preparing},          {Idle, Disconnecting},     {Dropped, Preparing},
      {Dropped, Disconnecting},   {Dropped, Idle},           {Preparing, Dialing},
      {Preparing, Disconnecting}, {Dialing, Connected},      {Dialing, Disconnecting},
      {Connected, Disconnecting}, {Disconnecting, Idle},     {Disconnecting, Dropped},
      {Disconnecting, Preparing},
  };
  for (ConnectionPhase from : kConnectionPhases) {
    for (ConnectionPhase to : kConnectionPhases) {
      const bool expected = from == to || allowed.contains({from, to});
      EXPECT_EQ(ConnectionStateMachine::Allowed(from, to), expected)
          << ConnectionPhaseName(from) << " -> " << ConnectionPhaseName(to);
    }
  }
}

TEST(ConnectionStateMachineTest, MovesAreLoggedOnceAndARefusedMoveIsAnErrorThatChangesNothing) {
  sim::MemoryLog memory;
  ConnectionLog log(memory);
  ConnectionStateMachine machine(log);
  std::vector<ConnectionPhase> heard;
  machine.AddPhaseListener([&](ConnectionPhase phase) { heard.push_back(phase); });

  machine.BeginAttempt("btn_connClick");
  EXPECT_TRUE(machine.Transition(Preparing, "btn_connClick"));  // staying: no line
  EXPECT_FALSE(machine.Transition(Connected, "dialupstatus"));  // not from preparing
  EXPECT_EQ(machine.Phase(), Preparing);
  EXPECT_EQ(machine.RefusedTransitions(), 1);
  EXPECT_EQ(heard, std::vector<ConnectionPhase>{Preparing});

  const std::vector<sim::LogLine> lines = memory.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, u"btn_connClick: attempt 1");
  EXPECT_EQ(lines[1].message, u"phase idle -> preparing (btn_connClick)");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(lines[2].message, u"refused: phase preparing -> connected (dialupstatus)");
}

TEST(ConnectionStateMachineTest, ATicketHoldsUntilAnAttemptBeginsOrEndsACommandTicketUntilACommand) {
  sim::MemoryLog memory;
  ConnectionLog log(memory);
  ConnectionStateMachine machine(log);

  const AttemptTicket first = machine.BeginAttempt("btn_connClick");
  const CommandTicket commands = machine.Commands();
  EXPECT_TRUE(machine.Holds(first));
  EXPECT_TRUE(machine.AttemptOpen());
  machine.Transition(Dialing, "btn_connClick");
  EXPECT_TRUE(machine.Holds(first)) << "a move of the phase alone retires nothing";

  // A watcher ends the attempt: the attempt's ticket goes stale, a command's not.
  const AttemptTicket ending = machine.EndAttempt("OnDialFailed", EndedBy::Watcher);
  EXPECT_FALSE(machine.Holds(first));
  EXPECT_TRUE(machine.Holds(ending));
  EXPECT_TRUE(machine.NoCommandSince(commands));
  EXPECT_FALSE(machine.AttemptOpen());
  EXPECT_EQ(machine.Phase(), Disconnecting);
  EXPECT_EQ(machine.Attempt(), 1u) << "ending an attempt starts none";
  machine.Transition(machine.SettledPhase(), "OnDialFailed");

  // The user's disconnect, and a connect, are commands.
  machine.EndAttempt("btn_disconnClick", EndedBy::User);
  EXPECT_FALSE(machine.NoCommandSince(commands));
  machine.Transition(Idle, "btn_disconnClick");
  const CommandTicket later = machine.Commands();
  machine.BeginAttempt("btn_connClick");
  EXPECT_FALSE(machine.NoCommandSince(later));
  EXPECT_EQ(machine.UnendedAttempts(), 0);
}

TEST(ConnectionStateMachineTest, AConnectionThatCameUpMakesTeardownsSettleDroppedUntilTheLookingStops) {
  sim::MemoryLog memory;
  ConnectionLog log(memory);
  ConnectionStateMachine machine(log);
  std::vector<ConnectionPhase> entered;
  machine.SetEntryAction([&](ConnectionPhase phase) { entered.push_back(phase); });

  EXPECT_EQ(machine.SettledPhase(), Idle);
  machine.BeginAttempt("btn_connClick");
  machine.Transition(Dialing, "btn_connClick");
  machine.Transition(Connected, "dialupstatus");
  EXPECT_TRUE(machine.WatchingForDrops());
  machine.EndAttempt("autodialstatus", EndedBy::Watcher);
  EXPECT_TRUE(machine.Transition(machine.SettledPhase(), "autodialstatus"));
  EXPECT_EQ(machine.Phase(), Dropped);

  // A redial whose dial fails settles dropped again; the user's disconnect idle.
  machine.BeginAttempt("autodialstatus");
  machine.Transition(Dialing, "btn_connClick");
  machine.EndAttempt("OnDialFailed", EndedBy::Watcher);
  machine.Transition(machine.SettledPhase(), "OnDialFailed");
  EXPECT_EQ(machine.Phase(), Dropped);
  machine.StopWatchingForDrops();
  machine.EndAttempt("btn_disconnClick", EndedBy::User);
  machine.Transition(machine.SettledPhase(), "btn_disconnClick");
  EXPECT_EQ(machine.Phase(), Idle);
  EXPECT_EQ(entered, (std::vector<ConnectionPhase>{Preparing, Dialing, Connected, Disconnecting,
                                                   Dropped, Preparing, Dialing, Disconnecting,
                                                   Dropped, Disconnecting, Idle}));
  EXPECT_EQ(machine.RefusedTransitions(), 0);
}

TEST(ConnectionStateMachineTest, AnAttemptBegunWhileAnotherIsOpenIsCountedAndLogged) {
  sim::MemoryLog memory;
  ConnectionLog log(memory);
  ConnectionStateMachine machine(log);
  machine.BeginAttempt("btn_connClick");
  machine.Transition(Dialing, "btn_connClick");
  machine.BeginAttempt("FormKeyPress");  // without ending the first: refused move, and counted
  EXPECT_EQ(machine.UnendedAttempts(), 1);
  EXPECT_EQ(machine.RefusedTransitions(), 1);
  bool logged = false;
  for (const sim::LogLine& line : memory.Lines()) {
    logged = logged || line.message == u"FormKeyPress: attempt 1 was never ended";
  }
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace dezor
