/*
 * Reads and writes the DNS server values of one adapter, whose key name is appended to the
 * interfaces path. Reading and writing both go through CreateKey before they touch a value.
 */
#include "core/netconfig/RegistryNameServerStore.h"

namespace dezor {

namespace {

constexpr TextView kNameServer = u"NameServer";
constexpr TextView kDhcpNameServer = u"DhcpNameServer";

RegistryKey AdapterKey(TextView adapterKey) {
  return {RegistryRoot::LocalMachine, Text(kTcpipInterfacesKey) + Text(adapterKey),
          RegistryView::Native};
}

}  // namespace

Text RegistryNameServerStore::ReadString(const RegistryKey& key, TextView name) {
  const RegistryRead read = registry_.ReadValue(key, name);
  // A value that is absent and one that is not a string give the same empty text, so callers
  // cannot tell them apart.
  if (!read.value) return {};
  const Text* text = std::get_if<Text>(&*read.value);
  return text != nullptr ? *text : Text();
}

AdapterNameServers RegistryNameServerStore::Read(TextView adapterKey) {
  AdapterNameServers servers;
  const RegistryKey key = AdapterKey(adapterKey);
  // On failure keyOpened stays unset, which separates a key that could not be opened from one with
  // empty values.
  if (!registry_.CreateKey(key)) return servers;
  servers.keyOpened = true;
  servers.nameServer = ReadString(key, kNameServer);
  servers.dhcpNameServer = ReadString(key, kDhcpNameServer);
  return servers;
}

bool RegistryNameServerStore::WriteNameServer(TextView adapterKey, TextView servers) {
  const RegistryKey key = AdapterKey(adapterKey);
  return registry_.CreateKey(key) && registry_.WriteValue(key, kNameServer, Text(servers));
}

}  // namespace dezor
