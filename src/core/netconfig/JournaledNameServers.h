#pragma once
// The adapters' DNS server values with every write journaled first: before
// the client's first write to an adapter, the value it found there is
// recorded; writing that value back takes the record out again.
#include "core/netconfig/NameServerStore.h"
#include "core/netconfig/NetworkJournal.h"

namespace dezor {

class JournaledNameServers final : public NameServerStore {
 public:
  JournaledNameServers(NameServerStore& servers, NetworkJournal& journal)
      : servers_(servers), journal_(journal) {}

  AdapterNameServers Read(TextView adapterKey) override { return servers_.Read(adapterKey); }
  bool WriteNameServer(TextView adapterKey, TextView servers) override;

 private:
  NameServerStore& servers_;
  NetworkJournal& journal_;
};

}  // namespace dezor
