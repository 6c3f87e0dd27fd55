#pragma once
// One run of the real client on a simulated home computer, from its start to
// its exit or its death: the network side with its change journal over the
// machine, and the main window model over that network side.
#include <memory>
#include <utility>

#include "core/base/TextNumber.h"
#include "core/lines/IniDocument.h"
#include "core/lines/LineCatalogue.h"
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

// The six route lists of 20 000 slots each are allocated once for a whole
// test and handed from run to run (allocating them afresh would dominate
// every run); SizeRouteLists frees their slots for the next run.
inline void MoveRouteLists(RouteState& from, RouteState& to) {
  for (auto list : {&RouteState::routerlist, &RouteState::routerlist2, &RouteState::routerlistdef,
                    &RouteState::routerlistdef2, &RouteState::routerlistip, &RouteState::routerlistdns}) {
    to.*list = std::move(from.*list);
  }
}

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
                               .tunnelClientAddress = [this, &m] { return TunnelClientAddress(m.ras, main.Connection().Record()); },
                           }),
        main(b.context, parts.Parts(), {network.Ras(), watched, parts.clock}, parts.IpChange()) {}

  // The route lists sized and the account abc logged in to the control
  // server at 10.0.0.1:80.
  void LogIn(Session& session) {
    network.Routing().SizeRouteLists();
    session.LoggedIn = true;
    session.UserName = u"abc";
    session.UserPassword = u"pw-abc";
    session.ControlServerAddress = u"10.0.0.1:80";
  }

  // Lists Shanghai's lines 上海01 to 上海0`lines` (at most 9), all of the
  // server `encodedServer` with the credential scheme `scheme` ("5": the
  // user's own, "2": issued by the server at each connect), beside wow's three
  // game routes; the first line is focused and all traffic is chosen.
  void ListHomeLines(Session& session, TextView encodedServer, int lines, TextView scheme) {
    Text catalogue = u"[上海]\r\n";
    for (int i = 1; i <= lines; ++i) {
      catalogue += u"上海0" + DecimalText(i) + u"=" + Text(encodedServer) + u",35%,1," + Text(scheme) + u"\r\n";
    }
    session.LineCatalogue = ParseCatalogue(catalogue);
    session.RouteCatalogue = std::make_shared<IniDocument>(Text(
        u"[全部游戏]\n"
        u"[wow]\n"
        u"1 = 198.18.1.0|255.255.255.0\n"
        u"2 = 198.18.2.0|255.255.255.0\n"
        u"3 = 198.18.3.128|255.255.255.128\n"));
    MainWindowState& state = main.MutableState();
    state.AreaTxt2 = ComboBox{{u"上海"}, 0};
    main.Lines().ListAreaLines(u"上海", u"", true);
    main.vt1FocusChanged(0);
    state.routetype = ComboBox{{u"全部游戏", u"wow"}, 0};
  }

  MachineNetwork network;
  WatchedNetwork watched{network};
  MainWindowModel main;
};

}  // namespace dezor::test
