#pragma once
// The command line of dezor-refserver.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "refserver/RefServer.h"

namespace dezor::refserver {

struct CommandLine {
  RefServerOptions server;
  std::filesystem::path portsFile;  // where to write the bound ports; empty: none
  bool help = false;
};

// The folder of the demo data in the source tree, the default of --data.
std::filesystem::path DefaultDataDir();

// std::nullopt with `error` set for an unknown flag or a bad value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

std::string HelpText();

// "primary=8000\nfallback=7000\ncontrol=8080\n".
std::string PortsText(const BoundPorts& ports);

}  // namespace dezor::refserver
