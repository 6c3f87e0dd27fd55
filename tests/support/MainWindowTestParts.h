#pragma once
// The main window model's own parts on the simulated platform: the batch
// test's pool and producer on the event loop's virtual clock with a scripted
// pinger, and a clipboard that keeps what was put on it.
#include "core/ui/MainWindowModel.h"
#include "platform/ports/EventLoop.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimPinger.h"
#include "platform/sim/TimerProducerPacer.h"
#include "platform/sim/VirtualProbePool.h"

namespace dezor::test {

struct MainWindowTestParts {
  explicit MainWindowTestParts(EventLoop& loop) : probes(loop, pinger), pacer(loop) {}

  MainWindowLineParts Parts() { return {clipboard, probes, pacer}; }

  sim::SimPinger pinger;
  sim::VirtualProbePool probes;
  sim::TimerProducerPacer pacer;
  sim::SimClipboard clipboard;
};

}  // namespace dezor::test
