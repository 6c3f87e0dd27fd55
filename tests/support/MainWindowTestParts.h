#pragma once
// The main window model's own parts on the simulated platform: the batch
// test's pool and producer on the event loop's virtual clock with a scripted
// pinger, and a clipboard that keeps what was put on it.
#include <algorithm>

#include "core/ui/MainWindowModel.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/PostedHealthProber.h"
#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/SimBrowserData.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimLocalClock.h"
#include "platform/sim/SimPinger.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/TimerProducerPacer.h"
#include "platform/sim/VirtualProbePool.h"

namespace dezor::test {

struct MainWindowTestParts {
  explicit MainWindowTestParts(sim::VirtualEventLoop& loop) : MainWindowTestParts(loop, loop) {}
  // The window's parts on `loop` (which may wrap the virtual one); the
  // simulated RAS runs on the virtual clock itself.
  MainWindowTestParts(EventLoop& loop, sim::VirtualEventLoop& virtualClock)
      : probes(loop, pinger),
        pacer(loop),
        healthProber(healthPinger, loop),
        ras(virtualClock),
        network(loop),
        clock(loop, kClockStart) {
    healthPinger.ScriptUnscripted(sim::SimPinger::Reply(20));
  }

  MainWindowLineParts Parts() { return {clipboard, probes, pacer, healthProber}; }
  ConnectionPorts Connection() { return {ras, network, clock}; }
  IpChangePorts IpChange() { return {browserData, hotKeys}; }

  // 09:05:07.045 on 26 May 2026.
  static constexpr LocalDateTime kClockStart{2026, 5, 26, 9, 5, 7, 45};

  sim::SimPinger pinger;
  sim::VirtualProbePool probes;
  sim::TimerProducerPacer pacer;
  // The connected line's echoes: every line answers in 20 ms unless a test
  // scripts it.
  sim::SimPinger healthPinger;
  sim::PostedHealthProber healthProber;
  sim::SimClipboard clipboard;
  // The connection's machine: RAS, routes and DNS, the local time.
  sim::SimRas ras;
  sim::RecordingNetworkChanges network;
  sim::SimLocalClock clock;
  // The IP change's browser data and hot keys.
  sim::SimBrowserData browserData;
  sim::SimHotKeys hotKeys;
};

// How many times the connection's command handler `handler` ran, by its
// entry line in the diagnostics log.
inline std::size_t HandlerRuns(const sim::MemoryLog& log, std::string_view handler) {
  const std::vector<sim::LogLine> lines = log.Lines();
  const Text name(handler.begin(), handler.end());
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const sim::LogLine& line) {
    return line.area == "connection" && line.message == name;
  }));
}

}  // namespace dezor::test
