// Cost of the game routes at the largest list a route type can fill (20 000
// ranges): installed through the tunnel and removed again on the simulated
// routing table, beside a removal that compares every table row with every
// slot, as a plain walk of the list would. The goal for install plus remove
// is under half a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/RouteOperations.h"
#include "core/netconfig/RouteState.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor {
namespace {

constexpr TextView kClientAddress = u"10.8.0.2";

// 20 000 distinct /24 ranges from 44.0.0.0 on, through the tunnel.
void FillGameRoutes(RouteState& state) {
  state.SizeRouteLists();
  for (std::uint32_t slot = 0; slot < kRouteListSlots; ++slot) {
    const std::uint32_t network = (44u << 24) + (slot << 8);
    const std::uint32_t inNetworkOrder = ((network >> 24) & 0xFFu) | ((network >> 8) & 0xFF00u) |
                                         ((network << 8) & 0xFF0000u);
    state.routerlist[slot] = {FormatIpv4(inNetworkOrder), u"255.255.255.0", Text(kClientAddress)};
  }
}

sim::SimRouteMachine ConnectedMachine() {
  sim::SimRouteMachine machine = sim::SimRouteMachine::HomeComputer();
  machine.AddTunnel(kClientAddress, false);
  return machine;
}

// Every row against every slot in use, by destination text.
void DeleteComparingEverySlot(RoutePort& routes, const Tmyrouters& list) {
  const Ipv4ForwardTable table = routes.ReadForwardTable();
  for (const Ipv4ForwardRow& row : table.rows) {
    const Text destination = FormatIpv4(row.destination);
    for (const Tmyrouter& slot : list) {
      if (!slot.destionation.empty() && slot.destionation == destination) {
        routes.DeleteForwardEntry(row);
      }
    }
  }
}

void BM_GameRoutes20000InstallAndRemove(benchmark::State& state) {
  RouteState routeState;
  FillGameRoutes(routeState);
  for (auto _ : state) {
    state.PauseTiming();
    sim::SimRouteMachine machine = ConnectedMachine();
    RouteOperations operations(routeState, machine);
    state.ResumeTiming();
    operations.AddGameRoutes();
    operations.DeleteGameRoutes();
    state.PauseTiming();
    if (machine.createCalls != kRouteListSlots || machine.failedCreates != 0 ||
        machine.deleteCalls != kRouteListSlots || machine.failedDeletes != 0) {
      state.SkipWithError("the routes did not all go in and out");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameRoutes20000InstallAndRemove)->Unit(benchmark::kMillisecond);

void BM_GameRoutes20000RemoveComparingEveryRowWithEverySlot(benchmark::State& state) {
  RouteState routeState;
  FillGameRoutes(routeState);
  for (auto _ : state) {
    state.PauseTiming();
    sim::SimRouteMachine machine = ConnectedMachine();
    RouteOperations(routeState, machine).AddGameRoutes();
    state.ResumeTiming();
    DeleteComparingEverySlot(machine, routeState.routerlist);
  }
}
BENCHMARK(BM_GameRoutes20000RemoveComparingEveryRowWithEverySlot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace dezor
