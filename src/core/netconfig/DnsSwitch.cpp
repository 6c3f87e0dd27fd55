#include "core/netconfig/DnsSwitch.h"

#include "core/base/Ipv4Text.h"
#include "core/base/TextReplace.h"

namespace dezor {

namespace {

// Stands for an empty "NameServer": the adapter's DHCP servers apply again.
constexpr TextView kDhcpSentinel = u"aa";

Text ValueFor(TextView dnsipgroup) {
  return dnsipgroup == kDhcpSentinel ? Text() : Text(dnsipgroup);
}

}  // namespace

DnsSwitch::DnsSwitch(Session& session, RoutePort& routes, NameServerStore& servers,
                     std::function<Text()> tunnelClientAddress)
    : session_(session),
      routes_(routes),
      servers_(servers),
      tunnelClientAddress_(std::move(tunnelClientAddress)) {}

void DnsSwitch::getlocaldns() {
  // Read once per run: a second showing of the main window while the servers
  // are switched would otherwise take the switched servers for the adapter's
  // own and forget to put the real ones back.
  if (localRead_) return;
  localRead_ = true;
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  if (table.sizeQueryError == kErrorInsufficientBuffer && !table.rows.empty()) {
    state_.gwipdef = RemoveSpaces(FormatIpv4(table.rows.front().nextHop));
    for (const AdapterReport& adapter : routes_.ReadAdapters()) {
      // An adapter without a gateway is never the local one, even when the
      // table's first row has no next hop either.
      if (adapter.firstGateway == 0) continue;
      if (RemoveSpaces(FormatIpv4(adapter.firstGateway)) != state_.gwipdef) continue;
      const AdapterNameServers found = servers_.Read(adapter.name);
      // Servers that could not be read could not be put back either: the
      // adapter is then left alone for the whole run.
      if (!found.keyOpened) break;
      state_.LocalInterfaceKey = adapter.name;
      state_.LocalDnsServers = found.nameServer;
      state_.LocalDnsSource = LocalDnsOrigin::NameServer;
      if (state_.LocalDnsServers.empty()) {
        state_.LocalDnsServers = found.dhcpNameServer;
        state_.LocalDnsSource = LocalDnsOrigin::Dhcp;
      }
      break;
    }
  }
  state_.DnsSwitchState = DnsSwitchPosition::AsFound;
}

void DnsSwitch::setlocaldns(TextView dnsipgroup) {
  if (dnsipgroup.empty()) return;
  // Without a local adapter the path would name the interfaces key itself,
  // which is no adapter's: nothing is written.
  if (!state_.LocalInterfaceKey.empty()) {
    servers_.WriteNameServer(state_.LocalInterfaceKey, ValueFor(dnsipgroup));
  }
  state_.DnsSwitchState = DnsSwitchPosition::Switched;
}

void DnsSwitch::setvpndns(TextView dnsipgroup) {
  if (dnsipgroup.empty()) return;
  const Text clientAddress = RemoveSpaces(tunnelClientAddress_());
  if (!clientAddress.empty()) {
    for (const AdapterReport& adapter : routes_.ReadAdapters()) {
      if (adapter.addresses.empty()) continue;
      // The tunnel's adapter holds the client address itself; an adapter
      // whose address merely begins with it (10.0.0.55 for 10.0.0.5) is
      // another adapter, whose servers would never be put back.
      if (RemoveSpaces(FormatIpv4(adapter.addresses.front().address)) != clientAddress) continue;
      servers_.WriteNameServer(adapter.name, ValueFor(dnsipgroup));
      break;
    }
  }
  state_.DnsSwitchState = DnsSwitchPosition::Switched;
}

void DnsSwitch::ApplyOnConnected() {
  if (state_.DnsSwitchState != DnsSwitchPosition::AsFound || session_.DnsServers.empty()) return;
  const Text servers = session_.DnsServers;
  setlocaldns(servers);
  setvpndns(servers);
}

void DnsSwitch::Restore() {
  if (state_.DnsSwitchState != DnsSwitchPosition::Switched) return;
  if (state_.LocalDnsSource == LocalDnsOrigin::NameServer) {
    setlocaldns(Text(state_.LocalDnsServers));
  } else if (state_.LocalDnsSource == LocalDnsOrigin::Dhcp) {
    setlocaldns(kDhcpSentinel);
  }
}

void DnsSwitch::RestoreAndReset() {
  Restore();
  state_.DnsSwitchState = DnsSwitchPosition::AsFound;
}

}  // namespace dezor
