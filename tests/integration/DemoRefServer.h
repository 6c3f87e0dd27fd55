#pragma once
// The reference control server with its demo data, started in the test's own
// process on free ports, and a service profile that points the client at it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/ServiceProfile.h"
#include "refserver/RefServer.h"

namespace dezor::test {

// An absolute path set by the build: __FILE__ cannot locate the data, since a
// compiler cache may compile with source paths relative to the build folder.
inline std::filesystem::path DemoDataDir() { return DEZOR_REFSERVER_DEMO_DATA_DIR; }

// Started on three free ports; `settings` are the server's --set values.
inline std::unique_ptr<refserver::RefServer> StartDemoRefServer(
    std::vector<std::pair<std::string, std::string>> settings = {}) {
  refserver::RefServerOptions options;
  options.dataDir = DemoDataDir();
  options.primaryPort = options.fallbackPort = options.controlPort = 0;
  options.settings = std::move(settings);
  auto server = std::make_unique<refserver::RefServer>(options);
  server->Start();
  return server;
}

// Discovery on the server's primary and fallback listeners; the account forms
// before a login on its primary listener.
inline void PointProfileAt(ServiceProfile& profile, const refserver::RefServer& server) {
  const auto primary = static_cast<std::uint16_t>(server.Ports().primary);
  profile.PrimaryDiscoveryHost = profile.FallbackDiscoveryHost = u"127.0.0.1";
  profile.PrimaryDiscoveryPort = primary;
  profile.FallbackDiscoveryPort = static_cast<std::uint16_t>(server.Ports().fallback);
  profile.AccountFormHost = u"127.0.0.1";
  profile.AccountFormPort = primary;
}

}  // namespace dezor::test
