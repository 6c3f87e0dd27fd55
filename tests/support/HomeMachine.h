#pragma once
// A simulated home computer that outlives every run of the client on it: RAS
// with another program's phonebook entry, the routing table with Windows'
// rules and a route of the machine's own into a game's range, the registry
// with the ethernet adapter's DNS values and RasMan's parameters, and the
// service control manager with Windows' RAS services.
#include <cstdint>

#include "core/base/Text.h"
#include "core/ports/RegistryPort.h"
#include "platform/sim/SimDialUpRoutes.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/VirtualEventLoop.h"
#include "support/Ipv4Literal.h"

namespace dezor::test {

inline constexpr TextView kHomeEthernet = u"{4D36E972-E325-11CE-BFC1-08002BE10318}";
inline constexpr TextView kHomeRouter = u"192.168.1.1";
inline constexpr std::uint32_t kHomeEthernetIndex = 11;
// The machine's own route to a range that a game's route list also names.
inline constexpr TextView kHomeOwnGameRoute = u"198.18.1.0";
inline constexpr TextView kHomeOwnGameRouteMask = u"255.255.255.0";

RegistryKey AdapterKey(TextView adapter);
RegistryKey RasManKey();

struct HomeMachine {
  // `ethernetNameServer`: the adapter's own "NameServer" value (empty: DHCP's).
  HomeMachine(sim::VirtualEventLoop& loop, Text ethernetNameServer);

  // The machine restarts after a power loss: every connection is gone and
  // the routing table is Windows' own again; the registry and the phonebook
  // (a file) stay.
  void Restart();

  sim::SimRas ras;
  sim::SimRouteMachine table = sim::SimRouteMachine::HomeComputer();
  sim::SimRouteMachine atBoot;  // the table as Windows makes it at boot
  sim::SimDialUpRoutes routes{table, ras};
  sim::SimRegistry registry;
  sim::SimServices services;
};

}  // namespace dezor::test
