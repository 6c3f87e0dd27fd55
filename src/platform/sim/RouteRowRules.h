#pragma once
// What Windows (7 and later) requires of a row handed to CreateIpForwardEntry,
// as one check: the simulated machine refuses what Windows refuses, and tests
// hold the rows the Windows adapter hands to the system against the same rules
// (Wine's route writes accept anything and change nothing).
//
// The rules, in the order they are checked:
//   - the mask is a subnet mask (ones, then zeros);
//   - the destination has no bits outside the mask, and is not a multicast
//     (class D) address;
//   - the protocol is 3 (network management), the only one callers may create;
//   - the type is 3 (direct) or 4 (indirect); from Vista on, whether the route
//     is on-link follows from its next hop, not from the type;
//   - the interface index names an interface of the machine;
//   - the next hop is 0.0.0.0 or an address of that interface (an on-link
//     route), or lies in the network of one of its addresses (a gateway route);
//   - the first metric is at least the interface's metric (it holds the route's
//     metric added to the interface's).
#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/RoutePort.h"

namespace dezor::sim {

struct RouteInterface {
  std::uint32_t index = 0;
  std::vector<Ipv4Prefix> addresses;  // the interface's addresses with their masks
  std::uint32_t metric = 0;           // the interface metric
};

// The first rule the row breaks, as a sentence naming the values; empty when
// Windows would create the route.
std::string RouteRowProblem(const Ipv4ForwardRow& row,
                            const std::vector<RouteInterface>& interfaces);

}  // namespace dezor::sim
