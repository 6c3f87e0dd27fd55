#pragma once
// What a test compares of a simulated home computer before and after the
// client ran on it: the routes, each adapter's "NameServer", RasMan's
// RouterType, the phonebook's entries and the connections up or dialing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "platform/sim/SimRegistry.h"
#include "support/HomeMachine.h"

namespace dezor::test {

struct MachineImage {
  std::vector<std::string> routes;
  std::map<Text, std::optional<sim::SimValue>> nameServers;  // by adapter
  std::optional<sim::SimValue> routerType;
  std::vector<Text> phonebook;    // entry names
  std::vector<Text> connections;  // the entries of the connections up or dialing

  bool operator==(const MachineImage&) const = default;
};

// The machine as it stands now (its tunnel routes brought up to date first).
MachineImage ImageOf(HomeMachine& machine);

// One line per route, entry, connection and adapter, for a failure's message.
std::string Describe(const MachineImage& image);

}  // namespace dezor::test
