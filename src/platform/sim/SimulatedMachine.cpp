/*
 * Sets up a simulated home computer and moves its virtual clock along with the program's own event
 * loop. The constructor scripts the dial-up, fills in the neighbour, registry and services, and
 * only then enables the step timer. Each tick calls CatchUp, which runs whatever has fallen due on
 * the virtual clock since the last one.
 */
#include "platform/sim/SimulatedMachine.h"

#include "core/base/Ipv4Text.h"
#include "core/netconfig/L2tpPrerequisites.h"
#include "core/netconfig/NameServerStore.h"

namespace dezor::sim {

namespace {

constexpr TextView kEthernetAdapter = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr TextView kRouter = u"192.168.1.1";
constexpr std::uint32_t kEthernetIndex = 11;

}  // namespace

SimulatedMachine::SimulatedMachine(EventLoop& loop, std::uint32_t dropAfterSeconds)
    : loop_(loop),
      startTick_(loop.TickCount()),
      services_(loop),
      step_(loop.CreateTimer("sim.machine", kStepMs, [this] { CatchUp(); })) {
  SimRasDialScript script;
  // Seconds become milliseconds: 30 gives 30000, and 0 stays 0.
  script.dropAfterMs = dropAfterSeconds * 1000;
  script.bytesSentPerSecond = kSentBytesPerSecond;
  script.bytesReceivedPerSecond = kReceivedBytesPerSecond;
  ras_.SetScript(script);

  machine_.AddNeighbour(ParseIpv4(kRouter).value_or(0), kEthernetIndex);
  const RegistryKey adapter{RegistryRoot::LocalMachine,
                            Text(kTcpipInterfacesKey) + Text(kEthernetAdapter)};
  registry_.Set(adapter, u"NameServer", Text());
  registry_.Set(adapter, u"DhcpNameServer", Text(kRouter));
  registry_.Set({RegistryRoot::LocalMachine, Text(kRasManParametersKey)}, u"RouterType",
                std::uint32_t{7});
  services_.AddWindowsRasServices();

  step_->SetEnabled(true);
}

std::vector<std::string> SimulatedMachine::RouteLines() {
  // Sync comes before the rows are read, so that the tunnel in machine_ matches the connections up
  // now.
  routes_.Sync();
  std::vector<std::string> lines;
  for (const Ipv4ForwardRow& row : machine_.Routes()) {
    lines.push_back(SimRouteMachine::DescribeRoute(row));
  }
  return lines;
}

void SimulatedMachine::CatchUp() {
  // The 32-bit unsigned subtraction survives a wrap of the tick count: from 4294967290 to 10 it
  // gives 16.
  const std::uint64_t elapsed = loop_.TickCount() - startTick_;
  if (elapsed > clock_.Now()) clock_.AdvanceTo(elapsed);
}

}  // namespace dezor::sim
