// The game route lists as the client reads a received list: the route types
// for the chooser and the main window, each type's list through the tunnel,
// and its routes added to and deleted from a simulated machine, whose table
// must come back as it was, save the tunnel's own routes that the list names.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/base/Ipv4Text.h"
#include "core/lines/CaseFold.h"
#include "core/lines/GameRoutes.h"
#include "core/lines/LineCatalogue.h"
#include "core/netconfig/GameRouteList.h"
#include "core/netconfig/RouteOperations.h"
#include "platform/sim/SimRouteMachine.h"

namespace {

using namespace dezor;

// Route types put through a machine per input (each is a full list of slots).
constexpr std::size_t kTypesRouted = 3;
constexpr TextView kTunnelAddress = u"10.8.0.2";

void CheckRouteTypes(const std::vector<Text>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int found = FindRouteType(items, items[i]);
    FUZZ_ASSERT(found >= 0 && static_cast<std::size_t>(found) <= i);
    FUZZ_ASSERT(EqualsIgnoringCase(items[static_cast<std::size_t>(found)], items[i]));
  }
}

// A dotted quad the client reads is written back the same, leading zeros aside.
void CheckAddressText(TextView text) {
  const std::optional<std::uint32_t> address = ParseIpv4(text);
  if (address) FUZZ_ASSERT(ParseIpv4(FormatIpv4(*address)) == address);
}

// Whether a slot in use names the row's destination, mask and next hop.
bool ListNames(const Tmyrouters& list, const Ipv4ForwardRow& row) {
  return std::any_of(list.begin(), list.end(), [&](const Tmyrouter& slot) {
    return !slot.destionation.empty() && ParseIpv4(slot.destionation) == row.destination &&
           ParseIpv4(slot.mask) == row.mask && ParseIpv4(slot.gateway) == row.nextHop;
  });
}

void RouteType(const IniDocument& catalogue, const IniDocument::Section& type) {
  // The game list's slots are kept for every input, all free at the start:
  // under the sanitizers a fresh list of 20 000 slots costs more than the rest.
  static Tmyrouters slots(kRouteListSlots);
  // A list is filled whole for any named type; an empty name leaves it alone.
  if (type.name.empty()) std::fill(slots.begin(), slots.end(), Tmyrouter{});
  RouteState state;
  state.routerlist.swap(slots);
  const std::size_t filled =
      BuildGameRoutes(&catalogue, type.name, kTunnelAddress, state.routerlist);
  FUZZ_ASSERT(state.routerlist.size() == kRouteListSlots);
  // A repeated name (letter case ignored) names the first section of it.
  FUZZ_ASSERT(filled <= catalogue.FindSection(type.name)->entries.size());
  std::size_t inUse = 0;
  for (const Tmyrouter& slot : state.routerlist) {
    if (slot.destionation.empty()) continue;
    ++inUse;
    FUZZ_ASSERT(!slot.mask.empty() && slot.gateway == kTunnelAddress);
    CheckAddressText(slot.destionation);
    CheckAddressText(slot.mask);
  }
  FUZZ_ASSERT(inUse == filled);

  // The game routes go in through the tunnel and out again without a trace,
  // except a route the tunnel came up with that the list names too: its
  // creation fails as already there, and the list's deletion takes it, as the
  // tunnel's end would. Nothing off the tunnel changes. A list whose first
  // slot is free installs nothing and, with no gateway to find the tunnel by,
  // deletes nothing either.
  sim::SimRouteMachine machine = sim::SimRouteMachine::HomeComputer();
  const std::uint32_t tunnel = machine.AddTunnel(kTunnelAddress, false);
  const std::vector<Ipv4ForwardRow> before = machine.Routes();
  RouteOperations operations(state, machine);
  operations.AddGameRoutes();
  FUZZ_ASSERT(machine.Routes().size() <= before.size() + filled);
  operations.DeleteGameRoutes();
  std::vector<Ipv4ForwardRow> expected = before;
  if (!state.routerlist.front().destionation.empty()) {
    std::erase_if(expected, [&](const Ipv4ForwardRow& row) {
      return row.interfaceIndex == tunnel && ListNames(state.routerlist, row);
    });
  }
  FUZZ_ASSERT(machine.Routes() == expected);
  state.routerlist.swap(slots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text body = fuzz::FuzzText(fuzz::Bytes(data, size));
  const std::shared_ptr<const IniDocument> catalogue = ParseCatalogue(body);
  const std::vector<Text> items = RouteTypeNames(catalogue.get());
  FUZZ_ASSERT(items.size() == catalogue->Sections().size());
  CheckRouteTypes(items);

  const auto& types = catalogue->Sections();
  for (std::size_t i = 0; i < types.size() && i < kTypesRouted; ++i) {
    RouteType(*catalogue, types[i]);
  }
  return 0;
}
