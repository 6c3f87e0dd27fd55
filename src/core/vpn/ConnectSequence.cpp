#include "core/vpn/ConnectSequence.h"

#include "core/base/ServerDecoding.h"
#include "core/base/TextNumber.h"
#include "core/base/TextSplit.h"
#include "core/base/TextTrim.h"
#include "core/lines/LineCatalogue.h"
#include "core/protocol/ConnectionCheck.h"
#include "core/vpn/ConnectionNames.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/DateTimeValue.h"
#include "core/vpn/HangUpAndRemoveEntry.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasEntryEditor.h"
#include "core/vpn/RasEntrySettings.h"

namespace dezor {

ConnectSequence::ConnectSequence(ConnectionScope& scope, AttemptTeardown& teardown,
                                 std::function<void()> fullDisconnect)
    : scope_(scope),
      teardown_(teardown),
      fullDisconnect_(std::move(fullDisconnect)),
      random_(std::random_device{}()) {}

void ConnectSequence::btn_connClick() {
  if (Run("btn_connClick")) scope_.autoChange->Arm();
}

void ConnectSequence::btn_conn2Click() { Run("btn_conn2Click"); }

bool ConnectSequence::Run(std::string_view handler) {
  Session& session = scope_.session;
  ConnectionRecord& record = scope_.record;
  ConnectionWindow& window = scope_.window;
  scope_.log.Enter(handler);
  if (scope_.machine.Closed()) {
    scope_.log.Note(handler, u"the client is closing: no connect");
    return false;
  }

  const Text lineName = window.ChosenLine();
  // The line used last, where a change goes on from: the tree's focused row,
  // or, where no row is focused (a line chosen in the line box), the row of
  // the line connected.
  session.CurrentLineNode = window.FocusedLine();
  if (!session.CurrentLineNode) session.CurrentLineNode = window.RowOfLine(lineName);
  session.SelectedLineNode = session.CurrentLineNode;
  if (Trim(lineName).empty()) {
    window.FocusLineBox();
    scope_.log.Note(handler, u"no line selected");
    return false;
  }

  scope_.log.Note(handler, u"connect " + lineName);
  const AttemptTicket ticket = BeginAttempt(handler);
  HangUpAndRemoveEntry(record, scope_.connection);
  if (Stale(ticket, handler)) return false;

  const Text area = window.ChosenArea();
  const Text value = LineValue(session.LineCatalogue.get(), area, lineName);
  if (value.empty()) {
    // The controls stay locked: the disconnect button leads out.
    scope_.log.Note(handler, u"line not in the catalogue", LogLevel::Warning);
    window.ShowMessage(kLineNotInCatalogueMessage.In(scope_.localizer));
    return false;
  }
  const auto fields = SplitTo5(value, u",");
  const Text serverAddress = DecodeServerField(fields[0]);
  record.lineSchemeCode = fields[3];

  const RoutingChoice routing = window.Routing();
  scope_.network.PrepareRoutesBeforeDial(serverAddress, routing);
  ShowProgress(lineName);

  RasEntryEditor& editor = scope_.editor;
  editor.PPPDefault();
  const bool modeTwo = window.ModeTwoChosen();
  if (modeTwo && !PassModeTwoGate(ticket)) return false;
  ApplyDeviceSettings(editor.Properties, modeTwo ? VpnMode::L2tp : VpnMode::Pptp,
                      session.UiLanguage, scope_.localizer.Converter());

  ApplyServerSettings(editor.Properties, serverAddress);
  record.serverIp = serverAddress;
  // The check code, then the credentials by scheme code or by the connection check.
  const ConnectionCheckResult check = FormDialCredentials(
      scope_.http, session, scope_.profile, scope_.localizer, serverAddress, record.lineSchemeCode);
  record.checkCode = check.checkCode;
  if (check.outcome != ConnectionCheckOutcome::NoReply) {
    // As the entry gets them.
    record.dialsWithAccountPassword = check.credentials.dialsWithAccountPassword;
    record.dialUserName = check.credentials.userName;
    record.dialPassword = check.credentials.password;
  }
  if (check.askedServer) {
    scope_.log.Note(handler, u"connection check sent");
    scope_.loop.ProcessPendingEvents();
    if (Stale(ticket, handler)) return false;
  }
  switch (check.outcome) {
    case ConnectionCheckOutcome::NoReply:
      scope_.log.Note(handler, u"connection check without reply", LogLevel::Warning);
      fullDisconnect_();
      // Unless a command inside the disconnect's wait began a new attempt.
      if (Settled(scope_.machine.Phase())) window.SetStatus(check.statusLabel);
      return false;
    case ConnectionCheckOutcome::NoUserName:
      editor.UserName = check.credentials.userName;
      editor.Password = check.credentials.password;
      scope_.log.Note(handler, u"connection check gave no user name", LogLevel::Warning);
      window.ShowMessage(check.message);
      if (Stale(ticket, handler)) return false;
      fullDisconnect_();
      return false;
    case ConnectionCheckOutcome::Dial:
      editor.UserName = check.credentials.userName;
      editor.Password = check.credentials.password;
      scope_.log.Note(handler, record.dialsWithAccountPassword
                                   ? u"dial with the account's password"
                                   : u"dial with issued credentials");
      break;
  }

  const LocalDateTime now = scope_.clock.Now();
  record.entryName = RasEntryNameFor(now);
  record.uniqueId = SessionUniqueIdFor(scope_.clock.Now(), random_);

  ApplySecuritySettings(editor.Properties, routing.gameOnlyMode);
  if (editor.PutAllEntryProps(record.entryName) != 0 ||
      editor.PutDialProps(record.entryName) != 0) {
    scope_.log.Note(handler, u"entry " + record.entryName + u" not written",
                    LogLevel::Warning);
    window.ShowMessage(ConnectHelpMessage(scope_.localizer));
    if (Stale(ticket, handler)) return false;
    fullDisconnect_();
    return false;
  }
  if (!StartDial(handler)) return false;
  window.ClearTraffic();
  record.startTime = DateTimeValue(scope_.clock.Now());
  // The dialing phase's entry starts the dial watcher, the deadline, the
  // announcement and the traffic display.
  scope_.machine.Transition(ConnectionPhase::Dialing, handler);
  return true;
}

AttemptTicket ConnectSequence::BeginAttempt(std::string_view handler) {
  ConnectionStateMachine& machine = scope_.machine;
  if (machine.AttemptOpen()) {
    // Enter while dialling or connected: that attempt ends first.
    teardown_.EndAttempt(AttemptEnd::Takeover, handler);
  } else if (machine.Phase() == ConnectionPhase::Disconnecting) {
    // A teardown this sequence interrupts stops before its network step,
    // which falls to this connect. Before the hang-up's wait: a command
    // inside it finds the old network already undone.
    scope_.network.RestoreNetworkOnDisconnect();
  }
  const AttemptTicket ticket = machine.BeginAttempt(handler);
  // Whatever an earlier dial still reports is not this attempt's.
  scope_.connection.RetireDials();
  return ticket;
}

bool ConnectSequence::Stale(AttemptTicket ticket, std::string_view handler) {
  if (scope_.machine.Holds(ticket)) return false;
  scope_.log.Note(handler, u"a newer command took over during the wait: this attempt stops");
  return true;
}

bool ConnectSequence::PassModeTwoGate(AttemptTicket ticket) {
  ConnectionWindow& window = scope_.window;
  const Localizer& localizer = scope_.localizer;
  switch (scope_.network.ReadProhibitIpSec()) {
    case ProhibitIpSecState::KeyMissing:
      scope_.log.Note("ConnectSequence", u"RasMan parameters missing: no mode two",
                      LogLevel::Warning);
      window.ShowMessage(kL2tpUnsupportedMessage.In(localizer));
      if (Stale(ticket, "ConnectSequence")) return false;
      fullDisconnect_();
      return false;
    case ProhibitIpSecState::NotSet:
      // Without the right to write it (no administrator) the dial still goes
      // ahead, as the user asked for mode two; the log says why it may fail.
      if (!scope_.network.SetProhibitIpSec()) {
        scope_.log.Note("ConnectSequence", u"ProhibitIPSec could not be written: mode two may fail",
                        LogLevel::Warning);
      }
      window.ShowMessage(L2tpFirstUseMessage(localizer));
      if (Stale(ticket, "ConnectSequence")) return false;
      window.MarkStatusRed();
      window.SetStatus(kL2tpPreparingStatus.In(localizer));
      scope_.log.Note("ConnectSequence", u"preparing mode two");
      scope_.network.ForceL2tpPrerequisites();
      // A disconnect during the services' wait cancels the attempt: no dial.
      return !Stale(ticket, "ConnectSequence");
    case ProhibitIpSecState::Set:
      return true;
  }
  return true;
}

void ConnectSequence::ShowProgress(TextView lineName) {
  const Localizer& localizer = scope_.localizer;
  ConnectionWindow& window = scope_.window;
  window.SetConnectionPanel(kConnectingPanel.In(localizer));
  window.SetStatus(kConnectingStatus.In(localizer));
  window.SetLineLabel(kConnectingLinePrefix.In(localizer) + Text(lineName));
}

bool ConnectSequence::StartDial(std::string_view handler) {
  ConnectionRecord& record = scope_.record;
  RasConnection& connection = scope_.connection;
  connection.EntryName = record.entryName;
  record.handle = 0;
  std::uint32_t result = connection.GetDialParams();
  if (result == 0) result = connection.ConnectEx(record.handle);
  if (result == 0) return true;

  scope_.window.SetStatus(DialStartFailureText(scope_.localizer, result, connection.StatusStr()));
  scope_.log.Note(handler, u"dial not started: error " + DecimalText(result), LogLevel::Warning);
  teardown_.EndAttempt(AttemptEnd::DialNotStarted, handler);
  return false;
}

}  // namespace dezor
