#pragma once
// The adapters' DNS values with one line in the diagnostics log per write:
// the adapter, the value before and the value written ("(empty)" for none),
// or that the write failed. DNS server addresses are no secret.
#include "core/netconfig/NameServerStore.h"
#include "core/ports/LogPort.h"

namespace dezor {

class LoggedNameServers final : public NameServerStore {
 public:
  LoggedNameServers(NameServerStore& servers, LogPort& log) : servers_(servers), log_(log) {}

  AdapterNameServers Read(TextView adapterKey) override { return servers_.Read(adapterKey); }
  bool WriteNameServer(TextView adapterKey, TextView servers) override;

 private:
  NameServerStore& servers_;
  LogPort& log_;
};

}  // namespace dezor
