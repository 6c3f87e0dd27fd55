#pragma once
// Machine-wide settings set by an administrator (or by the demo) rather than
// through the client's dialogs: values of the service profile that replace the
// built-in ones, and the simulated network mode. They live in the subkey
// "service" of the machine key, in the same 32-bit view.
//
// Every profile value has a lowercase value name ("primarydiscoveryhost",
// "bannerport", "userdigestsalt", ...; see the table in the .cpp). Texts are
// REG_SZ; ports are REG_DWORD or decimal REG_SZ. A value that is missing keeps
// the built-in one; a value that is malformed (an empty text, a control
// character, a host name with characters no host name has, a port outside
// 1..65535) is ignored and named in `rejected`, so one typing error cannot
// point the client at a different address than the one meant.
#include <cstdint>
#include <vector>

#include "core/ports/RegistryPort.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsKeys.h"

namespace dezor {

// "SOFTWARE\zivezororirovo\service" in the machine key's view.
RegistryKey ServiceSettingsKey(const SettingsKeys& keys);

inline constexpr TextView kSimulatedNetworkValue = u"simulatednetwork";

struct ServiceProfileRead {
  ServiceProfile profile;      // built-in values with the valid overrides applied
  std::vector<Text> rejected;  // value names that were present but malformed
};

ServiceProfileRead LoadServiceProfile(RegistryPort& registry, const SettingsKeys& keys);

// True when "simulatednetwork" is a REG_DWORD other than 0: the network parts
// (dialing, routes, services) then act on a simulated machine. Anything else,
// including a missing key, is the real network.
bool SimulatedNetworkRequested(RegistryPort& registry, const SettingsKeys& keys);

inline constexpr TextView kSimulatedDropSecondsValue = u"simulateddropseconds";

// In the simulated network mode: "simulateddropseconds" as a REG_DWORD makes
// every simulated connection drop that many seconds after it came up; 0 (or
// anything else, or missing) keeps connections up.
std::uint32_t SimulatedDropSeconds(RegistryPort& registry, const SettingsKeys& keys);

inline constexpr TextView kHealthProbingValue = u"healthprobing";

// "healthprobing" as a REG_DWORD 0 switches off the echoes that measure the
// connected line's health (where ICMP must stay quiet, and to measure what the
// probing costs); anything else, or nothing, leaves them on.
bool HealthProbingEnabled(RegistryPort& registry, const SettingsKeys& keys);

}  // namespace dezor
