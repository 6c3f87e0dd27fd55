/*
 * Answers the system-facts queries from member fields that the setters overwrite, reading nothing
 * from the real computer. A new object already holds a full set of defaults, so a test sets only
 * the facts it cares about, and a getter returns what was last set. The facts are independent:
 * changing one does not adjust another.
 */
#pragma once
// A simulated computer's facts, set by the test or the demo that uses them.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/ports/SystemFactsPort.h"

namespace dezor::sim {

class SimSystemFacts final : public SystemFactsPort {
 public:
  // Host names resolve only when set here (compared exactly).
  void SetHostAddress(Text hostName, Text ipv4) { hosts_[std::move(hostName)] = std::move(ipv4); }
  // Removing an unknown name does nothing; the built-in localhost entry can be removed as well.
  void RemoveHost(const Text& hostName) { hosts_.erase(hostName); }
  void SetWindows64(bool windows64) { windows64_ = windows64; }
  void SetComputerName(Text name) { computerName_ = std::move(name); }
  void SetUserSid(Text sid) { userSid_ = std::move(sid); }
  void SetFirstRouteNextHop(Text nextHop) { firstRouteNextHop_ = std::move(nextHop); }
  void SetAdapters(std::vector<AdapterFacts> adapters) { adapters_ = std::move(adapters); }
  void SetWindowsVersion(Text version) { windowsVersion_ = std::move(version); }
  // The machine restarts: set the new boot's start.
  void SetBootTime(std::uint64_t bootTime) { bootTime_ = bootTime; }

  // SystemFactsPort
  std::optional<Text> ResolveHostIPv4(TextView hostName) override {
    // The map is searched by Text, so the view is copied into one first; "LOCALHOST" would not
    // find "localhost".
    const auto found = hosts_.find(Text(hostName));
    if (found == hosts_.end()) return std::nullopt;
    return found->second;
  }
  bool IsWindows64() override { return windows64_; }
  Text ComputerNameText() override { return computerName_; }
  Text CurrentUserSid() override { return userSid_; }
  Text FirstRouteNextHop() override { return firstRouteNextHop_; }
  std::vector<AdapterFacts> Adapters() override { return adapters_; }
  Text WindowsVersion() override { return windowsVersion_; }
  std::uint64_t BootTime() override { return bootTime_; }

 private:
  std::map<Text, Text> hosts_{{u"localhost", u"127.0.0.1"}};
  bool windows64_ = true;
  Text computerName_ = u"DEZOR-PC";
  Text userSid_ = u"S-1-5-21-1004336348-1177238915-682003330-1001";
  // The default adapter below carries the same address; a test that changes one and needs them to
  // agree must set both.
  Text firstRouteNextHop_ = u"192.168.1.1";
  std::vector<AdapterFacts> adapters_{{u"192.168.1.1", u"00-1A-2B-3C-4D-5E"}};
  Text windowsVersion_ = u"Windows 10.0 build 19045";
  std::uint64_t bootTime_ = 1'765'000'000;  // 2025-12-06
};

}  // namespace dezor::sim
