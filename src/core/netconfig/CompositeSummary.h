#pragma once
// The diagnostics log's line after each network composite, for a support
// engineer: the local gateway and its interface as the route operations know
// them, what the composite's route writes did (refusals with the system's
// numbers), and what the client keeps changed on the machine afterwards (its
// routes and the machine's routes it removed, from the change journal):
//
//   ApplyNetworkOnConnected: gateway 192.168.1.1 on interface 11; routes added 3,
//   removed 0, refused 1 (error 5010 x1); the client now keeps 5 routes of its
//   own and 1 of the machine's removed
#include <cstdint>
#include <string_view>

#include "core/base/Text.h"
#include "core/netconfig/JournalEntries.h"
#include "core/netconfig/RouteWriteTally.h"

namespace dezor {

// `gateway` empty: no local gateway is known.
Text CompositeSummary(std::string_view composite, TextView gateway, std::uint32_t interfaceIndex,
                      const RouteWriteCounts& writes, const JournalEntries& kept);

}  // namespace dezor
