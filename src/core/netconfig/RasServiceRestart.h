#pragma once
// Restarts the remote access connection manager (RasMan) through the service
// control manager, so that it reads its parameters again: its running
// dependents stop first (those that others depend on last), then RasMan; then
// RasMan starts again and so do the dependents that were running, and the
// restart waits until they run. Each wait polls the services' states between
// short DelayWithMessages rounds, so the window stays responsive, and each
// phase ends after its bound even when a service never gets there. Request
// failures are not errors here: a service that will not stop or start is
// left as it is and the restart goes on.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/Text.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/ServiceControlPort.h"

namespace dezor {

inline constexpr TextView kRasManService = u"RasMan";

struct ServiceRestartTiming {
  std::uint32_t pollMs = 250;          // between two looks at the states
  std::uint32_t stopBoundMs = 15000;   // the whole stop phase at most
  std::uint32_t startBoundMs = 15000;  // the whole start phase at most
};

struct ServiceRestartReport {
  bool rasManFound = false;
  std::vector<Text> restartedDependents;  // in the order they were started
  bool allStopped = false;  // every service stopped within the stop bound
  bool allRunning = false;  // every started service ran within the start bound
};

class RasServiceRestart {
 public:
  RasServiceRestart(ServiceControlPort& services, EventLoop& loop, LogPort& log,
                    ServiceRestartTiming timing = {})
      : services_(services), loop_(loop), log_(log), timing_(timing) {}

  ServiceRestartReport Run();

 private:
  bool StopInOrder(const std::vector<Text>& names);
  bool StartInOrder(const std::vector<Text>& names);
  // Waits until `service` is in a state that `done` accepts, at most until
  // `boundMs` after `phaseStart` (tick counts); false when it did not get
  // there in time or the application is closing.
  bool WaitFor(TextView service, const std::function<bool(ServiceState)>& done,
               std::uint32_t phaseStart, std::uint32_t boundMs);
  void Note(LogLevel level, TextView message) { log_.Write(level, "l2tp", message); }

  ServiceControlPort& services_;
  EventLoop& loop_;
  LogPort& log_;
  ServiceRestartTiming timing_;
};

}  // namespace dezor
