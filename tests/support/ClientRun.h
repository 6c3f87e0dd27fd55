#pragma once
// One run of the real client on a simulated home computer, from its start to
// its exit or its death: the network side with its change journal over the
// machine, and the main window model over that network side.
#include "core/netconfig/MachineNetwork.h"
#include "core/ports/RasPort.h"
#include "core/ui/MainWindowModel.h"
#include "core/vpn/TunnelClientAddress.h"
#include "support/HomeMachine.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "support/WatchedNetwork.h"

namespace dezor::test {

inline const RegistryKey kClientJournalKey{RegistryRoot::LocalMachine,
                                           u"SOFTWARE\\zivezororirovo\\netjournal",
                                           RegistryView::Wow32};

struct ClientRun {
  ClientRun(UiTestBench& b, MainWindowTestParts& parts, HomeMachine& m)
      : ClientRun(b, parts, m, m.ras) {}
  // The client reaches the machine's RAS through `ras` (which may watch it).
  ClientRun(UiTestBench& b, MainWindowTestParts& parts, HomeMachine& m, RasPort& ras)
      : network(b.session, MachineNetworkPorts{
                               .routes = m.routes,
                               .ras = ras,
                               .registry = m.registry,
                               .services = m.services,
                               .systemFacts = b.facts,
                               .loop = b.loop,
                               .log = b.diagnostics,
                               .journalKey = kClientJournalKey,
                               .tunnelClientAddress = [&b, &m] { return TunnelClientAddress(m.ras, b.session); },
                           }),
        main(b.context, parts.Parts(), {network.Ras(), watched, parts.clock}, parts.IpChange()) {}

  MachineNetwork network;
  WatchedNetwork watched{network};
  MainWindowModel main;
};

}  // namespace dezor::test
