#include "core/vpn/ConnectedWatcher.h"

#include <exception>

#include "core/base/FailureText.h"
#include "core/ports/RasPort.h"
#include "core/protocol/StatusReport.h"
#include "core/vpn/DateTimeValue.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStatistics.h"

namespace dezor {

namespace {

// A tick during a connect sequence's preparation, a teardown or a redial's
// start belongs to no connection: those sequences hang up, or have not dialled
// yet, and the handle they leave is not the one the tick would read.
bool ShowsTrafficIn(ConnectionPhase phase) {
  return phase == ConnectionPhase::Dialing || phase == ConnectionPhase::Connected;
}

}  // namespace

void ConnectedWatcher::rast12Timer() {
  try {
    if (!ShowsTrafficIn(scope_.machine.Phase())) return;
    // While the dial negotiates nothing is shown.
    if (!ConnectionUp()) return;
    ShowTraffic();
  } catch (...) {
    scope_.log.Note("rast12", u"tick ended by " + DescribeFailure(std::current_exception()),
                    LogLevel::Warning);
  }
}

void ConnectedWatcher::statuscheckTimer() {
  try {
    Report();
  } catch (...) {
    scope_.log.Note("statuscheck", u"tick ended by " + DescribeFailure(std::current_exception()),
                    LogLevel::Warning);
  }
}

bool ConnectedWatcher::ConnectionUp() {
  const RasHandle handle = scope_.record.handle;
  scope_.connection.CurrentStatusEx(handle, 0);
  scope_.statistics.BindSlot(1, handle);
  return scope_.connection.ConnectState() == kRasStateConnected;
}

void ConnectedWatcher::ShowTraffic() {
  RasStatistics& statistics = scope_.statistics;
  statistics.GetPerfStats();
  const ConnectionFigures figures{statistics.TotalTransmitted(), statistics.TotalReceived(), {},
                                  DateTimeValue(scope_.clock.Now())};
  ConnectionWindow& window = scope_.window;
  window.ShowTraffic(TrafficText(scope_.record.startTime, scope_.localizer, figures));
  window.MarkStatusRed();
  window.MarkLineLabelRed();
}

void ConnectedWatcher::Report() {
  const Session& session = scope_.session;
  ConnectionRecord& record = scope_.record;
  // The engine arms the timer only for issued credentials; a connection
  // dialled with the account's own is never reported, whatever armed it.
  if (record.dialsWithAccountPassword) {
    scope_.log.Note("statuscheck", u"no report: dialled with the account's own credentials");
    return;
  }
  if (scope_.machine.Phase() != ConnectionPhase::Connected) return;
  if (!ConnectionUp()) return;

  RasConnection& connection = scope_.connection;
  RasStatistics& statistics = scope_.statistics;
  statistics.GetPerfStats();
  ConnectionFigures figures{statistics.TotalTransmitted(), statistics.TotalReceived(), {},
                            DateTimeValue(scope_.clock.Now())};
  if (connection.GetProtocolEx(record.handle) == 0) {
    figures.clientIp = connection.ClientIP();
  }
  // The entry normally left the phonebook when the connection came up; then
  // the address dialled stays.
  if (connection.GetEntryProperties() == 0) record.serverIp = connection.PhoneCanonical();

  // The pump after the request runs commands and timers: a disconnect or a
  // connect there decides, and this tick stops.
  const AttemptTicket ticket = scope_.machine.Ticket();
  const StatusReportResult result =
      SendStatusReport(scope_.http, session, {record.serverIp, record.uniqueId, record.startTime},
                       scope_.profile, scope_.localizer, figures);
  switch (result.verdict) {
    case StatusReportVerdict::NoAnswer:
      // A failed request ends the tick: the next report follows at the interval.
      scope_.log.Note("statuscheck", u"report failed: no answer", LogLevel::Warning);
      return;
    case StatusReportVerdict::Ignored:
      scope_.log.Note("statuscheck", u"report sent");
      break;
    case StatusReportVerdict::OnlineLimit:
      scope_.log.Note("statuscheck", u"report sent: the account is over its online limit",
                      LogLevel::Warning);
      break;
  }
  scope_.loop.ProcessPendingEvents();
  if (!scope_.machine.Holds(ticket)) {
    scope_.log.Note("statuscheck", u"another command ran after the report: it decides");
    return;
  }
  if (result.verdict != StatusReportVerdict::OnlineLimit) return;

  fullDisconnect_();
  // Unless a command inside the disconnect's wait began a new attempt.
  if (Settled(scope_.machine.Phase())) scope_.window.SetStatus(result.statusLabel);
  scope_.window.ShowMessage(result.message);
}

}  // namespace dezor
