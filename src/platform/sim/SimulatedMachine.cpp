#include "platform/sim/SimulatedMachine.h"

namespace dezor::sim {

SimulatedMachine::SimulatedMachine(EventLoop& loop, std::uint32_t dropAfterSeconds)
    : loop_(loop),
      startTick_(loop.TickCount()),
      network_(loop),
      step_(loop.CreateTimer("sim.machine", kStepMs, [this] { CatchUp(); })) {
  SimRasDialScript script;
  script.dropAfterMs = dropAfterSeconds * 1000;
  ras_.SetScript(script);
  step_->SetEnabled(true);
}

void SimulatedMachine::CatchUp() {
  const std::uint64_t elapsed = loop_.TickCount() - startTick_;
  if (elapsed > clock_.Now()) clock_.AdvanceTo(elapsed);
}

}  // namespace dezor::sim
