/*
 * Builds the network parts so that DNS, route and phonebook changes pass through journaling
 * wrappers around one shared journal, and undoes what that journal holds at start and on exit. The
 * undo itself gets the unwrapped ports, so its writes do not pass through the wrappers again.
 */
#include "core/netconfig/JournaledNetwork.h"

#include "core/netconfig/UndoJournaledChanges.h"

namespace dezor {

// The callbacks capture this, so the object must stay at its address while the configuration can
// call them.
JournaledNetwork::JournaledNetwork(Session& session, MachineNetworkPorts ports)
    : ports_(std::move(ports)),
      bootTime_(ports_.systemFacts.BootTime()),
      nameServers_(ports_.registry),
      journal_(ports_.registry, ports_.journalKey, ports_.log),
      journaledRoutes_(ports_.routes, journal_),
      journaledNameServers_(nameServers_, journal_),
      journaledRas_(ports_.ras, journal_),
      dns_(session, journaledRoutes_, journaledNameServers_, ports_.tunnelClientAddress),
      l2tp_(ports_.registry, ports_.services, ports_.loop, ports_.log, ports_.serviceTiming),
      configuration_(session, journaledRoutes_,
                     NetworkConfigurationParts{
                         .systemFacts = ports_.systemFacts,
                         .log = ports_.log,
                         .tunnelClientAddress = ports_.tunnelClientAddress,
                         .applyDns = [this] { dns_.ApplyOnConnected(); },
                         .restoreDns = [this] { dns_.RestoreAndReset(); },
                         .l2tp = {.readProhibitIpSec = [this] { return l2tp_.ReadProhibitIpSec(); },
                                  .setProhibitIpSec = [this] { return l2tp_.SetProhibitIpSec(); },
                                  .forcePrerequisites =
                                      [this] { l2tp_.ForceL2tpPrerequisites(); }},
                     }) {
  journal_.SetBootTime(bootTime_);
}

// The phonebook and loop ports are handed over only for leftovers at start; the undo on exit runs
// without them.
UndoPorts JournaledNetwork::UndoPortsNow(bool withPhonebook) {
  UndoPorts undo{ports_.routes, nameServers_, ports_.log, bootTime_};
  if (withPhonebook) {
    undo.ras = &ports_.ras;
    undo.loop = &ports_.loop;
  }
  return undo;
}

bool JournaledNetwork::UndoLeftovers() {
  // The load has to come first, since the undo works from the entries the journal holds.
  journal_.Load();
  return UndoJournaledChanges(journal_, UndoPortsNow(true));
}

void JournaledNetwork::RestoreNetworkOnExit() {
  // The regular restore runs first, and the journal then covers what is still on record.
  configuration_.RestoreNetworkOnExit();
  UndoJournaledChanges(journal_, UndoPortsNow(false));
}

}  // namespace dezor
