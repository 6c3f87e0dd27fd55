#pragma once
// The reference control server that `./dev test` starts natively before the
// Wine runs and announces in DEZOR_REFSERVER_PORTS ("primary,fallback").
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace dezor::test {

struct DiscoveryPorts {
  std::uint16_t primary = 0;
  std::uint16_t fallback = 0;
};

inline std::optional<DiscoveryPorts> RefServerPorts() {
  const char* value = std::getenv("DEZOR_REFSERVER_PORTS");
  if (value == nullptr) return std::nullopt;
  const std::string text = value;
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  DiscoveryPorts ports;
  ports.primary = static_cast<std::uint16_t>(std::atoi(text.substr(0, comma).c_str()));
  ports.fallback = static_cast<std::uint16_t>(std::atoi(text.substr(comma + 1).c_str()));
  if (ports.primary == 0 || ports.fallback == 0) return std::nullopt;
  return ports;
}

}  // namespace dezor::test
