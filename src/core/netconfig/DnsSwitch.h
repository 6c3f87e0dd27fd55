#pragma once
// DNS switching: the local adapter (the one whose gateway is the machine's
// default gateway) and the tunnel's adapter get the chosen servers while a
// connection is up; the local adapter's own servers come back on disconnect
// and exit. The state lives in the session (LocalInterfaceKey,
// LocalDnsServers, LocalDnsSource, DnsSwitchState, DnsServers, gwipdef).
#include <functional>

#include "core/netconfig/NameServerStore.h"
#include "core/session/Session.h"
#include "core/text/Text.h"
#include "platform/ports/RoutePort.h"

namespace dezor {

class DnsSwitch {
 public:
  // `tunnelClientAddress` gives the connection's client-side IPv4 address as
  // dotted text, empty when it cannot be read.
  DnsSwitch(Session& session, RoutePort& routes, NameServerStore& servers,
            std::function<Text()> tunnelClientAddress);

  // Once per process, by the main window's set-up step: finds the local
  // adapter and reads its own servers; sets DnsSwitchState to "1".
  void getlocaldns();
  void setlocaldns(TextView dnsipgroup);
  void setvpndns(TextView dnsipgroup);

  // The chosen servers on both adapters, once per connection.
  void ApplyOnConnected();
  // The local adapter's own servers back when they were switched; the state
  // stays "2" (the settings dialog's default choice).
  void Restore();
  // Restore, then the state back to "1" (disconnect and exit paths).
  void RestoreAndReset();

 private:
  Session& session_;
  RoutePort& routes_;
  NameServerStore& servers_;
  std::function<Text()> tunnelClientAddress_;
};

}  // namespace dezor
