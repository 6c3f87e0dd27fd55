#include "core/vpn/AttemptTeardown.h"

#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

enum class NetworkUndo { OnDisconnect, OnExit, None };

// What differs between the ways an attempt ends.
struct EndSteps {
  // The status label in red (none: the caller's text stays).
  const MessageTexts* redStatus = nullptr;
  bool dropBalloon = false;
  bool routetypeEnabled = true;
  // The user's and the changer's disconnect: their texts, the line colours back.
  bool disconnectTexts = false;
  bool resetStatistics = false;
  // The drop watcher stops looking (the user's and the changer's disconnect, the exit).
  bool stopWatchingForDrops = false;
  bool stopAutoChange = false;  // the user's disconnect and the exit
  bool resetReminderCount = true;
  NetworkUndo network = NetworkUndo::OnDisconnect;
  bool deleteEntryAfter = false;  // the deadline's second look at the phonebook
  bool kickAutoChange = false;
};

EndSteps StepsOf(AttemptEnd kind) {
  switch (kind) {
    case AttemptEnd::DialFailure:
      return {.routetypeEnabled = false, .resetStatistics = true, .kickAutoChange = true};
    case AttemptEnd::Deadline:
      return {.redStatus = &kDeadlineFailureStatus, .deleteEntryAfter = true, .kickAutoChange = true};
    case AttemptEnd::DialNotStarted:
      // The routes prepared for the dial stay until the next disconnect.
      return {.network = NetworkUndo::None};
    case AttemptEnd::Drop:
      return {.redStatus = &kDroppedStatus, .dropBalloon = true, .routetypeEnabled = false};
    case AttemptEnd::UserDisconnect:
    case AttemptEnd::ChangerDisconnect:
      return {.disconnectTexts = true,
              .resetStatistics = true,
              .stopWatchingForDrops = true,
              .stopAutoChange = kind == AttemptEnd::UserDisconnect,
              .resetReminderCount = false};
    case AttemptEnd::Exit:
      return {.stopWatchingForDrops = true,
              .stopAutoChange = true,
              .resetReminderCount = false,
              .network = NetworkUndo::OnExit};
    case AttemptEnd::Takeover:
      return {.resetReminderCount = false, .network = NetworkUndo::None};
  }
  return {};
}

}  // namespace

bool AttemptTeardown::EndAttempt(AttemptEnd kind, std::string_view cause) {
  const EndSteps steps = StepsOf(kind);
  const Localizer& localizer = scope_.localizer;
  ConnectionWindow& window = scope_.window;
  Session& session = scope_.session;
  ConnectionStateMachine& machine = scope_.machine;

  if (kind == AttemptEnd::Takeover) {
    // A connection that is up takes its tunnel, and the game routes on it,
    // with it: the network is undone as on any disconnect, so that the new
    // connection gets its own game routes and DNS switch. Before the
    // connect's hang-up: a command inside its wait finds it undone already.
    const bool wasConnected = machine.Phase() == ConnectionPhase::Connected;
    machine.EndAttempt(cause, EndedBy::Watcher);
    if (wasConnected) scope_.network.RestoreNetworkOnDisconnect();
    return true;
  }

  if (kind == AttemptEnd::Exit) machine.Close();
  if (steps.stopWatchingForDrops) machine.StopWatchingForDrops();
  drive_.SetRouteTypeAfterEnd(steps.routetypeEnabled);
  const bool commanded = kind == AttemptEnd::UserDisconnect || kind == AttemptEnd::Exit;
  const AttemptTicket ticket = machine.EndAttempt(cause, commanded ? EndedBy::User : EndedBy::Watcher);
  if (steps.stopAutoChange) scope_.autoChange->Stop();
  if (steps.disconnectTexts) window.SetStatus(kDisconnectingStatus.In(localizer));
  if (steps.redStatus) {
    window.MarkStatusRed();
    window.SetStatus(steps.redStatus->In(localizer));
  }
  if (steps.dropBalloon) {
    scope_.tray.ShowBalloon({kDroppedBalloonTitle.In(localizer), kDroppedBalloonText.In(localizer)});
  }
  if (steps.disconnectTexts) {
    window.SetConnectionPanel(kUserDisconnectedPanel.In(localizer));
    window.SetStatus(kUserDisconnectedStatus.In(localizer));
    window.ResetLabelColours();
  }
  if (steps.resetStatistics) scope_.statistics.ResetPerfStats();
  if (steps.resetReminderCount) session.ExpiryReminderCount = 0;

  if (steps.network == NetworkUndo::OnExit) {
    scope_.network.RestoreNetworkOnExit();
    HangUpAndRemoveEntry(scope_.record, scope_.connection);
    machine.Transition(ConnectionPhase::Idle, cause);
    return true;
  }
  HangUpAndRemoveEntry(scope_.record, scope_.connection);
  if (!machine.Holds(ticket)) {
    scope_.log.Note(cause, u"a new attempt began during the hang-up: its clean-up is left to it");
    return false;
  }
  if (steps.network == NetworkUndo::OnDisconnect) scope_.network.RestoreNetworkOnDisconnect();
  machine.Transition(machine.SettledPhase(), cause);
  if (steps.deleteEntryAfter) {
    scope_.connection.EntryName = scope_.record.entryName;
    scope_.connection.DeletePhonebook();
  }
  if (steps.kickAutoChange) scope_.autoChange->Kick();
  return true;
}

}  // namespace dezor
