#pragma once
// What the parts of the connection engine share: the session, the ports they
// use, the main window (as a ConnectionWindow) and its timers, the network
// door, the three RAS components, the log, the state machine and the record
// of the attempt in hand. Built once by ConnectionEngine; nothing here is
// owned.
#include <functional>

#include "core/l10n/Localizer.h"
#include "core/netconfig/NetworkChanges.h"
#include "core/ports/EventLoop.h"
#include "core/ports/HttpPort.h"
#include "core/ports/LocalClockPort.h"
#include "core/ports/TrayPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/vpn/AutoChangeSchedule.h"
#include "core/vpn/ConnectionLog.h"
#include "core/vpn/ConnectionPhaseTable.h"
#include "core/vpn/ConnectionRecord.h"
#include "core/vpn/ConnectionStateMachine.h"
#include "core/vpn/ConnectionWindow.h"

namespace dezor {

class RasConnection;
class RasEntryEditor;
class RasStatistics;

// The main window's timers of the connection's watchers; only the phase
// table's application (PhaseDrive) starts and stops them.
struct ConnectionTimers {
  Timer& announcement;
  Timer& dialDeadline;
  Timer& dialWatch;
  Timer& traffic;
  Timer& statusReport;
  Timer& dropWatch;
  Timer& accountCheck;

  // The timer of a watcher; none for health probing, which is the health
  // monitor's.
  Timer* Of(Watcher watcher) const;
};

// Handlers of other parts of the main window that the connection runs.
struct ConnectionHooks {
  // The batch latency test stops when the connection is announced.
  std::function<void()> stopBatchTestOnConnection;
  // Health probing on or off, as the phase table says.
  std::function<void(bool)> healthProbing;
};

struct ConnectionScope {
  Session& session;
  const Localizer& localizer;
  const ServiceProfile& profile;
  HttpPort& http;
  EventLoop& loop;
  TrayPort& tray;
  ConnectionWindow& window;
  ConnectionTimers timers;
  ConnectionHooks hooks;
  NetworkChanges& network;
  LocalClockPort& clock;
  RasConnection& connection;
  RasEntryEditor& editor;
  RasStatistics& statistics;
  ConnectionLog& log;
  ConnectionStateMachine& machine;
  ConnectionRecord& record;
  // The IP changer's schedule, once it is attached.
  AutoChangeSchedule* autoChange;
};

}  // namespace dezor
