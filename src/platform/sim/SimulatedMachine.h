#pragma once
// The simulated machine the real program dials, routes and prepares L2TP on
// in the simulated network mode: a home computer with one Ethernet adapter
// behind a router (192.168.1.1), its DNS servers from DHCP, the dial-up
// services running and RasMan's parameters key present; a simulated RAS on a
// virtual clock that a timer of the program's event loop keeps in step with
// the real time, and a routing table whose tunnel follows the connections
// RAS has up. Dials connect after a moment and then carry a game's steady
// traffic; with `dropAfterSeconds` not 0 every connection drops that long
// after it came up.
//
// The machine lives as long as the program: its registry (which also holds
// the network journal in this mode) starts afresh at every run.
#include <cstdint>
#include <memory>

#include "core/ports/EventLoop.h"
#include "platform/sim/SimDialUpRoutes.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor::sim {

class SimulatedMachine {
 public:
  // How often the virtual clock catches up with the real one.
  static constexpr std::uint32_t kStepMs = 50;
  // The traffic of every connection, in bytes a second.
  static constexpr std::uint32_t kSentBytesPerSecond = 2500;
  static constexpr std::uint32_t kReceivedBytesPerSecond = 11000;

  SimulatedMachine(EventLoop& loop, std::uint32_t dropAfterSeconds);
  SimulatedMachine(const SimulatedMachine&) = delete;
  SimulatedMachine& operator=(const SimulatedMachine&) = delete;

  SimRas& Ras() { return ras_; }
  // The routing table as the client sees it (the tunnel kept in step).
  RoutePort& Routes() { return routes_; }
  // The machine's own registry: adapters' DNS values, RasMan's parameters.
  SimRegistry& Registry() { return registry_; }
  SimServices& Services() { return services_; }
  // The routing table, one line per route, as of now.
  std::vector<std::string> RouteLines();

 private:
  void CatchUp();

  EventLoop& loop_;
  const std::uint32_t startTick_;
  VirtualEventLoop clock_;
  SimRas ras_{clock_};
  SimRouteMachine machine_ = SimRouteMachine::HomeComputer();
  SimDialUpRoutes routes_{machine_, ras_};
  SimRegistry registry_;
  SimServices services_;
  std::unique_ptr<Timer> step_;
};

}  // namespace dezor::sim
