#pragma once
// What the parts of the connection engine share: the session, the ports they
// use, the main window (as a ConnectionWindow) and its timers, the network
// door, the three RAS components, the log and the state machine. Built once by
// ConnectionEngine; nothing here is owned.
#include <functional>

#include "core/l10n/Localizer.h"
#include "core/netconfig/NetworkChanges.h"
#include "core/ports/EventLoop.h"
#include "core/ports/HttpPort.h"
#include "core/ports/LocalClockPort.h"
#include "core/ports/TrayPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/vpn/ConnectionLog.h"
#include "core/vpn/ConnectionStateMachine.h"
#include "core/vpn/ConnectionWindow.h"

namespace dezor {

class RasConnection;
class RasEntryEditor;
class RasStatistics;

// The main window's timers that the connection starts and stops.
struct ConnectionTimers {
  Timer& Timer2;
  Timer& dialupcheck;
  Timer& dialupstatus;
  Timer& rast12;
  Timer& statuscheck;
  Timer& autodialstatus;
  Timer& datecheck;
  Timer& autochangeline;
};

// Handlers of other parts of the main window that the connection runs.
struct ConnectionHooks {
  // The automatic IP change's timer handler (runs at once from KickAutoChange).
  std::function<void()> autochangelineTimer;
  // The batch latency test stops when the connection is announced.
  std::function<void()> stopBatchTestOnConnection;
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
};

}  // namespace dezor
