// Cost of the change journal beside the route lists: the 20 000 game routes
// installed and removed through the journaled routing table (what the client
// does), and a one-route list (the line server's host route) added and
// removed while the 20 000 game routes are on record. Time is measured with
// the registry in memory; the counters give the bytes the journal wrote to
// the registry per iteration and how many values it wrote, which is what the
// real registry pays for.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/JournaledRoutes.h"
#include "core/netconfig/NetworkJournal.h"
#include "core/netconfig/RouteOperations.h"
#include "core/netconfig/RouteState.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRouteMachine.h"

namespace dezor {
namespace {

constexpr TextView kClientAddress = u"10.8.0.2";
const RegistryKey kJournalKey{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo\\netjournal",
                              RegistryView::Wow32};

// The registry with a count of what is written into it.
class CountingRegistry final : public sim::SimRegistry {
 public:
  bool WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) override {
    ++writes;
    if (const auto* bytes = std::get_if<RegistryBinary>(&value)) written += bytes->size();
    return SimRegistry::WriteValue(key, name, value);
  }
  std::uint64_t writes = 0;
  std::uint64_t written = 0;
};

void FillGameRoutes(RouteState& state) {
  state.SizeRouteLists();
  for (std::uint32_t slot = 0; slot < kRouteListSlots; ++slot) {
    const std::uint32_t network = (44u << 24) + (slot << 8);
    const std::uint32_t inNetworkOrder = ((network >> 24) & 0xFFu) | ((network >> 8) & 0xFF00u) |
                                         ((network << 8) & 0xFF0000u);
    state.routerlist[slot] = {FormatIpv4(inNetworkOrder), u"255.255.255.0", Text(kClientAddress)};
  }
}

// One run of the client over a connected machine: the journal in the
// registry, the route operations over the journaled table.
struct JournaledClient {
  explicit JournaledClient(RouteState& state) : operations(state, routes) {
    machine.AddTunnel(kClientAddress, false);
    journal.Load();
  }
  sim::SimRouteMachine machine = sim::SimRouteMachine::HomeComputer();
  CountingRegistry registry;
  sim::MemoryLog log;
  NetworkJournal journal{registry, kJournalKey, log};
  JournaledRoutes routes{machine, journal};
  RouteOperations operations;
};

void Report(benchmark::State& state, std::uint64_t bytes, std::uint64_t writes) {
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["journal_bytes"] = static_cast<double>(bytes) / iterations;
  state.counters["journal_writes"] = static_cast<double>(writes) / iterations;
}

void BM_GameRoutes20000InstallAndRemoveJournaled(benchmark::State& state) {
  RouteState routeState;
  FillGameRoutes(routeState);
  std::uint64_t bytes = 0, writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<JournaledClient>(routeState);
    state.ResumeTiming();
    client->operations.AddGameRoutes();
    client->operations.DeleteGameRoutes();
    state.PauseTiming();
    if (client->machine.createCalls != kRouteListSlots || client->machine.failedCreates != 0 ||
        client->machine.deleteCalls != kRouteListSlots || client->machine.failedDeletes != 0 ||
        !client->journal.Entries().Empty()) {
      state.SkipWithError("the routes did not all go in and out");
    }
    bytes += client->registry.written;
    writes += client->registry.writes;
    client.reset();
    state.ResumeTiming();
  }
  Report(state, bytes, writes);
}
BENCHMARK(BM_GameRoutes20000InstallAndRemoveJournaled)->Unit(benchmark::kMillisecond);

void BM_ServerRouteBesideGameRoutes20000Journaled(benchmark::State& state) {
  RouteState routeState;
  FillGameRoutes(routeState);
  JournaledClient client(routeState);
  client.operations.AddGameRoutes();
  routeState.routergwdef = u"192.168.1.1";
  routeState.ifindexdef = 11;
  client.operations.PrepareServerRoute(u"203.0.113.7");
  std::uint64_t bytes = 0, writes = 0;
  for (auto _ : state) {
    const std::uint64_t bytesBefore = client.registry.written;
    const std::uint64_t writesBefore = client.registry.writes;
    client.operations.AddServerRoute();
    client.operations.DeleteServerRoute();
    bytes += client.registry.written - bytesBefore;
    writes += client.registry.writes - writesBefore;
  }
  if (client.journal.Entries().addedRoutes.size() != kRouteListSlots) {
    state.SkipWithError("the game routes are not all on record");
  }
  Report(state, bytes, writes);
}
BENCHMARK(BM_ServerRouteBesideGameRoutes20000Journaled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dezor
