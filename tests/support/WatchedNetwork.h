#pragma once
// The network side as the connection engine reaches it, with a look before
// each route preparation (the connect handlers and every redial make one) and
// before the network is set up for a connection that came up.
#include <functional>

#include "core/netconfig/NetworkChanges.h"

namespace dezor::test {

class WatchedNetwork final : public NetworkChanges {
 public:
  explicit WatchedNetwork(NetworkChanges& network) : network_(network) {}
  std::function<void(const RoutingChoice& choice)> beforePrepare;
  std::function<void()> beforeApply;

  void PrepareRoutesBeforeDial(TextView server, const RoutingChoice& choice) override {
    if (beforePrepare) beforePrepare(choice);
    network_.PrepareRoutesBeforeDial(server, choice);
  }
  void ApplyNetworkOnConnected(const RoutingChoice& choice) override {
    if (beforeApply) beforeApply();
    network_.ApplyNetworkOnConnected(choice);
  }
  void RestoreNetworkOnDisconnect() override { network_.RestoreNetworkOnDisconnect(); }
  void RestoreLocalDns() override { network_.RestoreLocalDns(); }
  void RestoreNetworkOnExit() override { network_.RestoreNetworkOnExit(); }
  ProhibitIpSecState ReadProhibitIpSec() override { return network_.ReadProhibitIpSec(); }
  bool SetProhibitIpSec() override { return network_.SetProhibitIpSec(); }
  void ForceL2tpPrerequisites() override { network_.ForceL2tpPrerequisites(); }

 private:
  NetworkChanges& network_;
};

}  // namespace dezor::test
