/*
 * Turns a route list into one batch of row deletions. Both functions count the slots per key in a
 * map, look up each table row in it and pass the matches to Submit; they differ in the key and in
 * the interface check. An unreadable table or a list without usable slots ends with 0 and no call
 * to delete.
 */
#include "core/netconfig/RouteListDelete.h"

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/RouteTableRead.h"

namespace dezor {

namespace {

// One deletion of `row` per matching slot.
void AddTimes(std::vector<Ipv4ForwardRow>& doomed, const Ipv4ForwardRow& row, std::size_t slots) {
  doomed.insert(doomed.end(), slots, row);
}

// The count is of deletions asked, whatever the port made of them.
std::size_t Submit(RoutePort& routes, const std::vector<Ipv4ForwardRow>& doomed) {
  if (!doomed.empty()) routes.DeleteForwardEntries(doomed);
  return doomed.size();
}

}  // namespace

std::size_t DeleteRoutesByDestination(RoutePort& routes, const Tmyrouters& list) {
  const auto rows = ReadRoutingTable(routes);
  if (!rows) return 0;
  // Destination -> how many slots in use name it. A slot whose text is not
  // a dotted quad matches no row.
  std::unordered_map<std::uint32_t, std::size_t> slotsByDestination;
  for (const Tmyrouter& slot : list) {
    if (slot.destionation.empty()) continue;
    if (const auto destination = ParseIpv4(slot.destionation)) ++slotsByDestination[*destination];
  }
  if (slotsByDestination.empty()) return 0;
  std::vector<Ipv4ForwardRow> doomed;
  for (const Ipv4ForwardRow& row : *rows) {
    const auto found = slotsByDestination.find(row.destination);
    if (found != slotsByDestination.end()) AddTimes(doomed, row, found->second);
  }
  return Submit(routes, doomed);
}

std::size_t DeleteInstalledRoutes(RoutePort& routes, const Tmyrouters& list,
                                  std::uint32_t interfaceIndex) {
  const auto rows = ReadRoutingTable(routes);
  if (!rows) return 0;
  using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
  // An ordered map, because the standard library has no hash for tuples.
  std::map<Key, std::size_t> slotsByRoute;
  for (const Tmyrouter& slot : list) {
    if (slot.destionation.empty()) continue;
    const auto destination = ParseIpv4(slot.destionation);
    const auto mask = ParseIpv4(slot.mask);
    const auto nextHop = ParseIpv4(slot.gateway);
    // One unreadable field drops the slot, so a route is never matched on part of its identity.
    if (destination && mask && nextHop) ++slotsByRoute[Key{*destination, *mask, *nextHop}];
  }
  if (slotsByRoute.empty()) return 0;
  std::vector<Ipv4ForwardRow> doomed;
  for (const Ipv4ForwardRow& row : *rows) {
    // The interface is the same for the whole list, so it is compared here and not made part of
    // the key.
    if (row.interfaceIndex != interfaceIndex) continue;
    const auto found = slotsByRoute.find(Key{row.destination, row.mask, row.nextHop});
    if (found != slotsByRoute.end()) AddTimes(doomed, row, found->second);
  }
  return Submit(routes, doomed);
}

}  // namespace dezor
