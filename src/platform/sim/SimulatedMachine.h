#pragma once
// The simulated machine the real program dials, routes and prepares L2TP on
// in the simulated network mode: a simulated RAS on a virtual clock that a
// timer of the program's event loop keeps in step with the real time, and the
// network changes recorded on the program's loop. Dials connect after a
// moment; with `dropAfterSeconds` not 0 every connection drops that long after
// it came up.
#include <cstdint>
#include <memory>

#include "platform/ports/EventLoop.h"
#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor::sim {

class SimulatedMachine {
 public:
  // How often the virtual clock catches up with the real one.
  static constexpr std::uint32_t kStepMs = 50;

  SimulatedMachine(EventLoop& loop, std::uint32_t dropAfterSeconds);
  SimulatedMachine(const SimulatedMachine&) = delete;
  SimulatedMachine& operator=(const SimulatedMachine&) = delete;

  RasPort& Ras() { return ras_; }
  NetworkChanges& Network() { return network_; }

 private:
  void CatchUp();

  EventLoop& loop_;
  const std::uint32_t startTick_;
  VirtualEventLoop clock_;
  SimRas ras_{clock_};
  RecordingNetworkChanges network_;
  std::unique_ptr<Timer> step_;
};

}  // namespace dezor::sim
