/*
 * Wires the ports, the journal and the network configuration into one object and adds what has to
 * happen around the composites. Route and DNS changes pass through a counting or logging layer,
 * then a journaling layer, then the real port. Undoing bypasses those layers and works from the
 * journal's entries.
 */
#include "core/netconfig/MachineNetwork.h"

#include "core/netconfig/CompositeSummary.h"
#include "core/netconfig/UndoJournaledChanges.h"

namespace dezor {

// Members are built in declaration order: ports_ first, because the others take references out of
// it, then the journal, then the wrappers over it. The initializers read ports_, not the
// parameter, which has been moved from.
MachineNetwork::MachineNetwork(Session& session, MachineNetworkPorts ports)
    : ports_(std::move(ports)),
      bootTime_(ports_.systemFacts.BootTime()),
      nameServers_(ports_.registry),
      journal_(ports_.registry, ports_.journalKey, ports_.log),
      journaledRoutes_(ports_.routes, journal_),
      journaledNameServers_(nameServers_, journal_),
      journaledRas_(ports_.ras, journal_),
      routeWrites_(journaledRoutes_),
      loggedNameServers_(journaledNameServers_, ports_.log),
      dns_(session, routeWrites_, loggedNameServers_, ports_.tunnelClientAddress),
      l2tp_(ports_.registry, ports_.services, ports_.loop, ports_.log, ports_.serviceTiming),
      configuration_(session, routeWrites_,
                     NetworkConfigurationParts{
                         .systemFacts = ports_.systemFacts,
                         .log = ports_.log,
                         .tunnelClientAddress = ports_.tunnelClientAddress,
                         .applyDns = [this] { dns_.ApplyOnConnected(); },
                         .restoreDns = [this] { dns_.RestoreAndReset(); },
                         .restoreLocalDns = [this] { dns_.Restore(); },
                         .l2tp = {.readProhibitIpSec = [this] { return l2tp_.ReadProhibitIpSec(); },
                                  .setProhibitIpSec = [this] { return l2tp_.SetProhibitIpSec(); },
                                  .forcePrerequisites =
                                      [this] { l2tp_.ForceL2tpPrerequisites(); }},
                         .localDnsServers = [this] { return dns_.State().LocalDnsServers; },
                     }) {
  // Set before Load or any save, because each full journal record carries this boot time.
  journal_.SetBootTime(bootTime_);
  configuration_.afterComposite = [this](std::string_view composite) { CompositeFinished(composite); };
}

void MachineNetwork::CompositeFinished(std::string_view composite) {
  journaledRoutes_.ForgetRoutesGone();
  // The route state keeps the 32-bit interface index in an int.
  const RouteState& routing = configuration_.State();
  // Take hands over the writes counted since the composite began, so the summary covers this
  // composite alone.
  ports_.log.Write(LogLevel::Info, "network",
                   CompositeSummary(composite, routing.routergwdef, static_cast<std::uint32_t>(routing.ifindexdef),
                                    routeWrites_.Take(), journal_.Entries()));
  if (afterComposite_) afterComposite_(composite);
}

UndoPorts MachineNetwork::UndoPortsNow(bool withPhonebook) {
  // The plain ports, not the journaled ones: undoing must not record itself as new changes.
  UndoPorts undo{ports_.routes, nameServers_, ports_.log, bootTime_};
  if (withPhonebook) {
    undo.ras = &ports_.ras;
    undo.loop = &ports_.loop;
  }
  return undo;
}

bool MachineNetwork::UndoLeftovers() {
  // Load replaces the entries in memory with the stored ones, so it has to come before the undo
  // and before any new change is noted.
  journal_.Load();
  return UndoJournaledChanges(journal_, UndoPortsNow(true));
}

void MachineNetwork::RestoreNetworkOnExit() {
  routeWrites_.Take();
  // The composite goes first, so the journal pass only meets what it left over.
  configuration_.RestoreNetworkOnExit();
  UndoJournaledChanges(journal_, UndoPortsNow(false));
}

}  // namespace dezor
