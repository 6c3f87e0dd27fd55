#pragma once
// A machine for the change journal's tests: a routing table and DNS values
// with Windows' answers, and a registry that counts what the journal writes
// and can stop the world at a chosen write, as a kill does.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/base/Ipv4Text.h"
#include "core/netconfig/JournaledNameServers.h"
#include "core/netconfig/JournaledRoutes.h"
#include "core/netconfig/NameServerStore.h"
#include "core/netconfig/NetworkJournal.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRegistry.h"
#include "support/Ipv4Literal.h"

namespace dezor::test {

inline Ipv4ForwardRow Route(TextView destination, TextView mask, TextView nextHop, std::uint32_t interfaceIndex,
                            std::uint32_t metric = 25) {
  Ipv4ForwardRow row;
  row.destination = Ip(destination);
  row.mask = Ip(mask);
  row.nextHop = Ip(nextHop);
  row.interfaceIndex = interfaceIndex;
  row.type = 4;
  row.protocol = 3;
  row.metric1 = metric;
  return row;
}

// `count` distinct /24 routes through a tunnel.
inline std::vector<Ipv4ForwardRow> GameRoutes(std::size_t count) {
  std::vector<Ipv4ForwardRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    Ipv4ForwardRow row = Route(u"0.0.0.0", u"255.255.255.0", u"10.8.0.6", 65540000);
    row.destination = static_cast<std::uint32_t>(20 + i / 256) | static_cast<std::uint32_t>((i % 256) << 8);
    rows.push_back(row);
  }
  return rows;
}

// A routing table with Windows' answers to writes: a route that exists
// already gives 5010, deleting a missing one 1168; `refuse` makes the system
// refuse writes of a destination with a number. `beforeWrite` runs at the
// moment the system is asked.
class FakeRouteTable final : public RoutePort {
 public:
  std::vector<Ipv4ForwardRow> rows;
  std::function<void()> beforeWrite;
  std::map<std::uint32_t, std::uint32_t> refuse;  // destination -> error

  Ipv4ForwardTable ReadForwardTable() override {
    Ipv4ForwardTable table{rows.empty() ? 0u : kErrorInsufficientBuffer, rows};
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const auto& a, const auto& b) { return a.destination < b.destination; });
    return table;
  }
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override {
    if (beforeWrite) beforeWrite();
    if (const auto refused = refuse.find(row.destination); refused != refuse.end()) return refused->second;
    if (Find(row) != rows.end()) return 5010;
    rows.push_back(row);
    return 0;
  }
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override {
    if (beforeWrite) beforeWrite();
    if (const auto refused = refuse.find(row.destination); refused != refuse.end()) return refused->second;
    const auto found = Find(row);
    if (found == rows.end()) return 1168;
    rows.erase(found);
    return 0;
  }
  std::vector<Ipv4AddressRow> ReadAddressTable() override { return {}; }
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override { return {}; }
  std::vector<AdapterReport> ReadAdapters() override { return {}; }
  bool Has(const Ipv4ForwardRow& row) const { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

 private:
  std::vector<Ipv4ForwardRow>::iterator Find(const Ipv4ForwardRow& row) {
    return std::find_if(rows.begin(), rows.end(),
                        [&](const Ipv4ForwardRow& r) { return IdentityOf(r) == IdentityOf(row); });
  }
};

class FakeNameServers final : public NameServerStore {
 public:
  std::map<Text, Text> values;
  bool refuseWrites = false;

  AdapterNameServers Read(TextView key) override { return {true, values[Text(key)], {}}; }
  bool WriteNameServer(TextView key, TextView servers) override {
    if (refuseWrites) return false;
    values[Text(key)] = Text(servers);
    return true;
  }
};

// The process is gone: nothing of the run goes on.
struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

// The registry, with a count of the journal's writes, and a kill at one of
// them: before it, or half-way through it (a torn write).
class JournalRegistry final : public sim::SimRegistry {
 public:
  bool WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) override {
    const std::size_t number = writes + 1;
    if (killAtWrite && number == *killAtWrite) throw Killed();
    const auto* bytes = std::get_if<RegistryBinary>(&value);
    if (tearAtWrite && number == tearAtWrite->first && bytes) {
      const std::size_t kept = std::min(tearAtWrite->second, bytes->size());
      SimRegistry::WriteValue(key, name, RegistryBinary(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(kept)));
      throw Killed();
    }
    ++writes;
    if (bytes) written += bytes->size();
    const bool done = SimRegistry::WriteValue(key, name, value);
    if (afterWrite) afterWrite(bytes ? bytes->size() : 0);
    return done;
  }
  std::size_t writes = 0;
  std::size_t written = 0;  // bytes
  // The write with this number (counted from 1) never happens: the process
  // dies as it is asked.
  std::optional<std::size_t> killAtWrite;
  // The write with this number stores only its first bytes, then the process dies.
  std::optional<std::pair<std::size_t, std::size_t>> tearAtWrite;
  // After each write that happened, with its size.
  std::function<void(std::size_t size)> afterWrite;
};

inline const RegistryKey kJournalKey{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo\\netjournal",
                                     RegistryView::Wow32};

// The machine before the client touches it: a default route and a local one,
// one adapter with its own DNS servers.
struct JournalMachine {
  JournalRegistry registry;
  FakeRouteTable table;
  FakeNameServers dns;
  sim::MemoryLog log;

  JournalMachine() {
    table.rows = {Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35),
                  Route(u"192.168.1.0", u"255.255.255.0", u"192.168.1.20", 11)};
    dns.values[u"{LAN}"] = u"192.168.1.1";
  }

  // What the journal on the registry holds, as a fresh start would read it.
  JournalEntries Stored() {
    NetworkJournal journal(registry, kJournalKey, log);
    journal.Load();
    return journal.Entries();
  }
  std::vector<Text> LogLines(std::string_view area) const {
    std::vector<Text> lines;
    for (const sim::LogLine& line : log.Lines()) {
      if (line.area == area) lines.push_back(line.message);
    }
    return lines;
  }
};

// One run of the client: the journaled ports over the machine.
struct JournalClientRun {
  NetworkJournal journal;
  JournaledRoutes routes;
  JournaledNameServers dns;

  explicit JournalClientRun(JournalMachine& m)
      : journal(m.registry, kJournalKey, m.log), routes(m.table, journal), dns(m.dns, journal) {
    journal.Load();
  }
};

}  // namespace dezor::test
