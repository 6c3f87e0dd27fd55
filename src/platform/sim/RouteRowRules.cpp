/*
 * Judges one route row by a chain of early returns, so only the first problem is reported and an
 * empty string means the row passed. Checks that need the row alone come first. The next hop and
 * metric checks use the interface found by index, so they must stay behind the null test.
 */
#include "platform/sim/RouteRowRules.h"

#include <string>

#include "core/base/Ipv4Text.h"

namespace dezor::sim {

namespace {

std::string DottedQuad(std::uint32_t address) { return TextToUtf8(FormatIpv4(address)); }

// The result points into the caller's vector and is valid only while that vector is unchanged.
const RouteInterface* FindInterface(const std::vector<RouteInterface>& interfaces,
                                    std::uint32_t index) {
  for (const RouteInterface& candidate : interfaces) {
    if (candidate.index == index) return &candidate;
  }
  return nullptr;
}

bool NextHopReachable(const RouteInterface& owner, std::uint32_t nextHop) {
  if (nextHop == 0) return true;
  for (const Ipv4Prefix& own : owner.addresses) {
    if (own.address == nextHop) return true;
    if ((own.address & own.mask) == (nextHop & own.mask)) return true;
  }
  return false;
}

}  // namespace

std::string RouteRowProblem(const Ipv4ForwardRow& row,
                            const std::vector<RouteInterface>& interfaces) {
  if (!IsContiguousMask(row.mask))
    return "the mask " + DottedQuad(row.mask) + " is not a subnet mask";
  if ((row.destination & ~row.mask) != 0) {
    return "the destination " + DottedQuad(row.destination) + " has bits outside the mask " +
           DottedQuad(row.mask);
  }
  if ((HostOrder(row.destination) >> 28) == 0xE) {
    return "the destination " + DottedQuad(row.destination) + " is a multicast address";
  }
  if (row.protocol != 3) {
    return "the protocol is " + std::to_string(row.protocol) + ", not 3 (network management)";
  }
  if (row.type != 3 && row.type != 4) {
    return "the type is " + std::to_string(row.type) + ", neither 3 (direct) nor 4 (indirect)";
  }
  const RouteInterface* owner = FindInterface(interfaces, row.interfaceIndex);
  if (!owner) return "no interface has the index " + std::to_string(row.interfaceIndex);
  if (!NextHopReachable(*owner, row.nextHop)) {
    return "the next hop " + DottedQuad(row.nextHop) + " is not on a network of interface " +
           std::to_string(row.interfaceIndex);
  }
  // Equal metrics pass: on an interface with metric 25, a row with 25 is accepted and one with 24
  // refused.
  if (row.metric1 < owner->metric) {
    return "the metric " + std::to_string(row.metric1) + " is below the metric " +
           std::to_string(owner->metric) + " of interface " + std::to_string(row.interfaceIndex);
  }
  return {};
}

}  // namespace dezor::sim
