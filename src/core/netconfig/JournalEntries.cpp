#include "core/netconfig/JournalEntries.h"

#include <algorithm>

namespace dezor {

RouteIdentity IdentityOf(const Ipv4ForwardRow& row) {
  return {row.destination, row.mask, row.nextHop, row.interfaceIndex};
}

std::size_t RouteIdentityHash::operator()(const RouteIdentity& id) const noexcept {
  std::uint64_t h = id.destination;
  h = h * 0x9E3779B97F4A7C15ull + id.mask;
  h = h * 0x9E3779B97F4A7C15ull + id.nextHop;
  h = h * 0x9E3779B97F4A7C15ull + id.interfaceIndex;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

const Ipv4ForwardRow* JournalEntries::FindDeleted(const RouteIdentity& id) const {
  const auto found = std::find_if(deletedRoutes.begin(), deletedRoutes.end(),
                                  [&](const Ipv4ForwardRow& row) { return IdentityOf(row) == id; });
  return found == deletedRoutes.end() ? nullptr : &*found;
}

bool JournalEntries::EraseDeleted(const RouteIdentity& id) {
  return std::erase_if(deletedRoutes, [&](const Ipv4ForwardRow& row) { return IdentityOf(row) == id; }) > 0;
}

const NameServerOriginal* JournalEntries::FindNameServer(TextView adapterKey) const {
  const auto found = std::find_if(nameServers.begin(), nameServers.end(),
                                  [&](const NameServerOriginal& n) { return n.adapterKey == adapterKey; });
  return found == nameServers.end() ? nullptr : &*found;
}

bool JournalEntries::EraseNameServer(TextView adapterKey) {
  return std::erase_if(nameServers, [&](const NameServerOriginal& n) { return n.adapterKey == adapterKey; }) > 0;
}

}  // namespace dezor
