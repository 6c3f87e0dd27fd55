#pragma once
// Facts about this computer: what the client reports to the control server,
// and what the diagnostics log and the change journal need to know of it.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

struct AdapterFacts {
  Text firstGateway;  // first gateway address as IP Helper lists it, dotted decimal
  Text macAddress;    // hardware address, "00-1A-2B-3C-4D-5E" (FormatMacAddress)
};

class SystemFactsPort {
 public:
  virtual ~SystemFactsPort() = default;
  // First IPv4 address of a host name in dotted decimal, std::nullopt when none.
  virtual std::optional<Text> ResolveHostIPv4(TextView hostName) = 0;
  // True on 64-bit Windows, whether this process is 64-bit or runs under WOW64.
  virtual bool IsWindows64() = 0;
  // The computer's NetBIOS name (at most 15 characters); empty on failure.
  virtual Text ComputerNameText() = 0;
  // SID of the user the main thread runs as, "S-1-5-21-...", empty on failure.
  virtual Text CurrentUserSid() = 0;
  // Next hop of the first row of the IPv4 route table sorted by destination,
  // which is the default route when there is one; empty when the table is empty.
  virtual Text FirstRouteNextHop() = 0;
  // Network adapters in the order the system lists them.
  virtual std::vector<AdapterFacts> Adapters() = 0;
  // The Windows version as "Windows 10.0 build 19045", with the service pack
  // after it when there is one; empty when it cannot be read.
  virtual Text WindowsVersion() = 0;
  // When this boot of the machine began, in seconds since 1970-01-01 UTC: the
  // clock less the time since the boot. Reads in one boot agree to within a
  // second or two unless the clock was set meanwhile; 0 when unknown.
  virtual std::uint64_t BootTime() = 0;
};

}  // namespace dezor
