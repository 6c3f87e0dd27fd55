#pragma once
// The client's network side over one machine, put together once: the change
// journal in the machine key, the routing table and the adapters' DNS values
// behind it, the DNS switch, mode two's prerequisites and the four
// composites. The program makes one over Windows (or over the simulated
// machine in the simulated network mode); the tests make it over a simulated
// machine.
//
// Every route and DNS change, and every phonebook entry of the connection
// engine, goes through the journaled ports, so what a crash, a kill or a
// power loss leaves behind is on record; UndoLeftovers at the next start
// puts it back. The RasMan value is not journaled: it is a setting the user
// chose by using mode two, and it stays.
#include <functional>

#include "core/netconfig/DnsSwitch.h"
#include "core/netconfig/JournaledNameServers.h"
#include "core/netconfig/JournaledRas.h"
#include "core/netconfig/JournaledRoutes.h"
#include "core/netconfig/L2tpPrerequisites.h"
#include "core/netconfig/LoggedNameServers.h"
#include "core/netconfig/NetworkConfiguration.h"
#include "core/netconfig/NetworkJournal.h"
#include "core/netconfig/RegistryNameServerStore.h"
#include "core/netconfig/RouteWriteTally.h"
#include "core/netconfig/UndoJournaledChanges.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/RasPort.h"
#include "core/ports/RegistryPort.h"
#include "core/ports/RoutePort.h"
#include "core/ports/ServiceControlPort.h"
#include "core/ports/SystemFactsPort.h"
#include "core/session/Session.h"

namespace dezor {

struct MachineNetworkPorts {
  RoutePort& routes;
  // The phonebook and dials; the connection engine reaches them through
  // MachineNetwork::Ras().
  RasPort& ras;
  // The adapters' DNS values, RasMan's parameters and the journal.
  RegistryPort& registry;
  ServiceControlPort& services;
  SystemFactsPort& systemFacts;  // the line server's name lookup, the boot's start
  EventLoop& loop;
  LogPort& log;
  RegistryKey journalKey;
  // The tunnel's client-side IPv4 address as dotted text, empty when it
  // cannot be read.
  std::function<Text()> tunnelClientAddress;
  ServiceRestartTiming serviceTiming{};
};

class MachineNetwork final : public NetworkChanges {
 public:
  MachineNetwork(Session& session, MachineNetworkPorts ports);
  MachineNetwork(const MachineNetwork&) = delete;
  MachineNetwork& operator=(const MachineNetwork&) = delete;

  // At start, before anything else touches the network: reads the journal
  // and undoes what an earlier run left behind, live connections of its
  // phonebook entries hung up first. False when it held nothing.
  bool UndoLeftovers();
  // RAS for the connection engine: its phonebook entries journaled.
  RasPort& Ras() { return journaledRas_; }

  // Reads the local adapter's own DNS servers (the main window's set-up).
  void getlocaldns() { dns_.getlocaldns(); }
  // What the DNS switch found and where it stands.
  const DnsState& Dns() const { return dns_.State(); }
  // The route operations, for the main window's hidden diagnostics.
  RouteOperations& Routes() { return configuration_.Routes(); }
  // The route flags and lists the composites keep (sized by the main window's create step).
  RouteState& Routing() { return configuration_.State(); }
  const JournalEntries& Journal() const { return journal_.Entries(); }
  std::vector<AdapterReport> ReadAdapters() { return ports_.routes.ReadAdapters(); }
  // Called after each composite with its name (and after its line in the
  // diagnostics log).
  void SetAfterComposite(std::function<void(std::string_view composite)> after) {
    afterComposite_ = std::move(after);
  }

  // NetworkChanges. Each composite ends with its line in the diagnostics log
  // (CompositeSummary.h); each DNS write has its own (LoggedNameServers.h).
  void PrepareRoutesBeforeDial(TextView serverAddress, const RoutingChoice& choice) override {
    routeWrites_.Take();
    configuration_.PrepareRoutesBeforeDial(serverAddress, choice);
  }
  void ApplyNetworkOnConnected(const RoutingChoice& choice) override {
    routeWrites_.Take();
    configuration_.ApplyNetworkOnConnected(choice);
  }
  void RestoreNetworkOnDisconnect() override {
    routeWrites_.Take();
    configuration_.RestoreNetworkOnDisconnect();
  }
  // The exit composite, then whatever the journal still holds of routes and
  // DNS values (what a step of the composite could not undo, and the tunnel
  // adapter's DNS value). The phonebook entries are left to the connection
  // engine's hang-up, which comes after this.
  void RestoreNetworkOnExit() override;
  void RestoreLocalDns() override { configuration_.RestoreLocalDns(); }
  ProhibitIpSecState ReadProhibitIpSec() override { return configuration_.ReadProhibitIpSec(); }
  bool SetProhibitIpSec() override { return configuration_.SetProhibitIpSec(); }
  void ForceL2tpPrerequisites() override { configuration_.ForceL2tpPrerequisites(); }

 private:
  UndoPorts UndoPortsNow(bool withPhonebook);
  void CompositeFinished(std::string_view composite);

  MachineNetworkPorts ports_;
  // When this boot of the machine began: what the journal records and what
  // its records are checked against.
  const std::uint64_t bootTime_;
  RegistryNameServerStore nameServers_;
  NetworkJournal journal_;
  JournaledRoutes journaledRoutes_;
  JournaledNameServers journaledNameServers_;
  JournaledRas journaledRas_;
  // What the composites ask of the routing table and the DNS values, counted
  // and logged.
  RouteWriteTally routeWrites_;
  LoggedNameServers loggedNameServers_;
  DnsSwitch dns_;
  L2tpPrerequisites l2tp_;
  NetworkConfiguration configuration_;
  std::function<void(std::string_view composite)> afterComposite_;
};

}  // namespace dezor
