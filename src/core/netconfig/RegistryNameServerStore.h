#pragma once
// The adapters' DNS server values in the machine's registry (HKEY_LOCAL_MACHINE,
// the TCP/IP interfaces key). A value of another type than a string reads as
// empty.
#include "core/netconfig/NameServerStore.h"
#include "core/ports/RegistryPort.h"

namespace dezor {

class RegistryNameServerStore final : public NameServerStore {
 public:
  explicit RegistryNameServerStore(RegistryPort& registry) : registry_(registry) {}

  AdapterNameServers Read(TextView adapterKey) override;
  bool WriteNameServer(TextView adapterKey, TextView servers) override;

 private:
  Text ReadString(const RegistryKey& key, TextView name);

  RegistryPort& registry_;
};

}  // namespace dezor
