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
      {Idle, Preparing},          {Idle, Disconnecting},          {Idle, Redialing},
      {Preparing, Preparing},     {Preparing, Dialing},           {Preparing, Idle},
      {Preparing, Disconnecting}, {Dialing, Connected},           {Dialing, Preparing},
      {Dialing, Disconnecting},   {Connected, Preparing},         {Connected, Disconnecting},
      {Disconnecting, Idle},      {Disconnecting, Preparing},     {Disconnecting, Disconnecting},
      {Redialing, Preparing},     {Redialing, Idle},              {Redialing, Disconnecting},
  };
  const ConnectionPhase phases[] = {Idle, Disconnecting, Preparing, Dialing, Redialing, Connected};
  for (ConnectionPhase from : phases) {
    for (ConnectionPhase to : phases) {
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

TEST(ConnectionStateMachineTest, ATicketHoldsUntilAnAttemptBeginsOrEnds) {
  sim::MemoryLog memory;
  ConnectionLog log(memory);
  ConnectionStateMachine machine(log);

  const AttemptTicket first = machine.BeginAttempt("btn_connClick");
  EXPECT_TRUE(machine.Holds(first));
  machine.Transition(Dialing, "btn_connClick");
  EXPECT_TRUE(machine.Holds(first)) << "a move of the phase alone retires nothing";

  const AttemptTicket second = machine.BeginAttempt("FormKeyPress");  // Enter while dialling
  EXPECT_FALSE(machine.Holds(first));
  EXPECT_EQ(machine.Attempt(), 2u);

  const AttemptTicket ending = machine.EndAttempt("btn_disconnClick");
  EXPECT_FALSE(machine.Holds(second));
  EXPECT_EQ(machine.Phase(), Disconnecting);
  EXPECT_TRUE(machine.Holds(ending));
  EXPECT_EQ(machine.Attempt(), 2u) << "ending an attempt starts none";
}

}  // namespace
}  // namespace dezor
