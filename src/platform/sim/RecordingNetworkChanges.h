#pragma once
// Network changes on a simulated machine: every call is recorded with its
// arguments and nothing else happens, except what mode two can observe. The
// RasMan "ProhibitIpSec" value is a scripted state that SetProhibitIpSec turns
// to Set, and ForceL2tpPrerequisites waits its 10 seconds on the event loop
// with window messages processed, as the real preparation does.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/netconfig/NetworkChanges.h"
#include "core/ports/EventLoop.h"

namespace dezor::sim {

struct NetworkChange {
  std::string call;           // the operation's name, e.g. "PrepareRoutesBeforeDial"
  Text serverAddress;         // PrepareRoutesBeforeDial only
  RoutingChoice choice;       // PrepareRoutesBeforeDial and ApplyNetworkOnConnected
  std::uint64_t atTick = 0;   // the event loop's tick count when it was called

  bool operator==(const NetworkChange&) const = default;
};

class RecordingNetworkChanges final : public NetworkChanges {
 public:
  static constexpr std::uint32_t kL2tpPreparationMs = 10000;

  explicit RecordingNetworkChanges(EventLoop& loop) : loop_(loop) {}

  void PrepareRoutesBeforeDial(TextView serverAddress, const RoutingChoice& choice) override;
  void ApplyNetworkOnConnected(const RoutingChoice& choice) override;
  void RestoreNetworkOnDisconnect() override;
  void RestoreNetworkOnExit() override;
  void RestoreLocalDns() override;
  ProhibitIpSecState ReadProhibitIpSec() override;
  bool SetProhibitIpSec() override;
  void ForceL2tpPrerequisites() override;

  const std::vector<NetworkChange>& Changes() const { return changes_; }
  // The operations' names in call order.
  std::vector<std::string> Calls() const;
  // How many times `call` was made.
  std::size_t CountOf(std::string_view call) const;
  void Clear() { changes_.clear(); }

  // The scripted RasMan value; starts as on a machine that never used L2TP.
  ProhibitIpSecState prohibitIpSec = ProhibitIpSecState::NotSet;
  // Called after each call is recorded; a test makes an operation fail by
  // throwing from it.
  std::function<void(const std::string& call)> onCall;

 private:
  void Record(std::string call, Text serverAddress = {}, RoutingChoice choice = {});

  EventLoop& loop_;
  std::vector<NetworkChange> changes_;
};

}  // namespace dezor::sim
