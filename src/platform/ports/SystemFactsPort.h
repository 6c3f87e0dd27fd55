#pragma once
// Facts about this computer that the client reports to the control server.
#include <optional>
#include <vector>

#include "core/text/Text.h"

namespace dezor {

struct AdapterFacts {
  Text firstGateway;  // first gateway address as the IP Helper lists it ("" when none)
  Text macAddress;    // hardware address as the IP Helper wrapper formats it
};

class SystemFactsPort {
 public:
  virtual ~SystemFactsPort() = default;
  // First IPv4 address of a host name in dotted decimal, std::nullopt when none.
  virtual std::optional<Text> ResolveHostIPv4(TextView hostName) = 0;
  virtual bool IsWindows64() = 0;
  virtual Text ComputerNameText() = 0;
  virtual Text CurrentUserSid() = 0;
  // Next hop of the first row of the IPv4 route table; empty when the table is empty.
  virtual Text FirstRouteNextHop() = 0;
  virtual std::vector<AdapterFacts> Adapters() = 0;
};

}  // namespace dezor
