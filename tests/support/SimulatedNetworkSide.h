#pragma once
// The client's network side over a simulated home computer, as the program
// makes it over Windows: its RAS, routing table, registry (where the change
// journal lives), services and system facts, and the log its lines go to.
// The ethernet adapter has its own DNS servers.
#include "core/netconfig/MachineNetwork.h"
#include "core/netconfig/NameServerStore.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/SimSystemFacts.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor::test {

inline constexpr TextView kEthernetAdapter = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
inline constexpr TextView kEthernetDnsServers = u"202.96.128.86,202.96.134.33";

struct SimulatedNetworkSide {
  SimulatedNetworkSide() {
    registry.Set({RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(kEthernetAdapter)},
                 u"NameServer", Text(kEthernetDnsServers));
  }

  // The lines of the log in `area`, oldest first.
  std::vector<Text> Lines(std::string_view area) const {
    std::vector<Text> lines;
    for (const sim::LogLine& line : log.Lines()) {
      if (line.area == area) lines.push_back(line.message);
    }
    return lines;
  }

  sim::VirtualEventLoop loop;
  sim::SimRas ras{loop};
  sim::SimRouteMachine table = sim::SimRouteMachine::HomeComputer();
  sim::SimRegistry registry;
  sim::SimServices services{loop};
  sim::SimSystemFacts facts;
  sim::MemoryLog log;
  Session session;
  MachineNetwork network{session, MachineNetworkPorts{
                                      .routes = table,
                                      .ras = ras,
                                      .registry = registry,
                                      .services = services,
                                      .systemFacts = facts,
                                      .loop = loop,
                                      .log = log,
                                      .journalKey = {RegistryRoot::LocalMachine, u"SOFTWARE\\netjournal"},
                                      .tunnelClientAddress = [] { return Text(); },
                                  }};
};

}  // namespace dezor::test
