#pragma once
// DNS switching: the local adapter (the one whose gateway is the machine's
// default gateway) and the tunnel's adapter get the chosen servers while a
// connection is up; the local adapter's own servers come back on disconnect
// and exit. The switch keeps what it found and where it stands (DnsState);
// the chosen servers are the session's setting mirror DnsServers.
#include <functional>

#include "core/base/Text.h"
#include "core/netconfig/NameServerStore.h"
#include "core/ports/RoutePort.h"
#include "core/session/Session.h"

namespace dezor {

// Unset until the local adapter was read, then the adapters' servers as
// found or switched to the chosen ones.
enum class DnsSwitchPosition { Unset, AsFound, Switched };

// Where the local adapter's own servers were read from.
enum class LocalDnsOrigin { Unknown, NameServer, Dhcp };

struct DnsState {
  Text gwipdef;            // the first route's next hop when the local adapter was looked for
  Text LocalInterfaceKey;  // the local adapter; empty while none is known
  Text LocalDnsServers;    // its own servers, as read
  LocalDnsOrigin LocalDnsSource = LocalDnsOrigin::Unknown;
  DnsSwitchPosition DnsSwitchState = DnsSwitchPosition::Unset;
};

class DnsSwitch {
 public:
  // `tunnelClientAddress` gives the connection's client-side IPv4 address as
  // dotted text, empty when it cannot be read.
  DnsSwitch(Session& session, RoutePort& routes, NameServerStore& servers,
            std::function<Text()> tunnelClientAddress);

  // By the main window's set-up step: finds the local adapter and reads its
  // own servers, and sets DnsSwitchState to AsFound. Only the first call of a
  // run does anything.
  void getlocaldns();
  // Both write "NameServer" (empty for the sentinel "aa") and set
  // DnsSwitchState to Switched; an empty list does nothing. setlocaldns writes
  // nothing while no local adapter is known; setvpndns writes to the adapter
  // whose first address is the tunnel's client address.
  void setlocaldns(TextView dnsipgroup);
  void setvpndns(TextView dnsipgroup);

  // The chosen servers on both adapters, once per connection.
  void ApplyOnConnected();
  // The local adapter's own servers back when they were switched; the state
  // stays Switched (the settings dialog's default choice).
  void Restore();
  // Restore, then the state back to AsFound (disconnect and exit paths).
  void RestoreAndReset();

  const DnsState& State() const { return state_; }

 private:
  Session& session_;
  RoutePort& routes_;
  NameServerStore& servers_;
  std::function<Text()> tunnelClientAddress_;
  DnsState state_;
  bool localRead_ = false;
};

}  // namespace dezor
