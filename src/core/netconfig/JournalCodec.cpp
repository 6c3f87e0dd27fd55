/*
 * Turns a whole journal into one block of bytes and back. Encoding writes a header and five
 * counted sections in a fixed order; decoding reads the header, picks the section readers by
 * format number, and returns a record only when each read succeeded and no bytes are left over.
 * The section readers share one reader whose position moves forward, so they must be called in the
 * order the sections were written. The size function repeats the layout as arithmetic, so a change
 * to the layout has to be made in the encoder, the decoder and the size function together.
 */
#include "core/netconfig/JournalCodec.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "core/netconfig/JournalBytes.h"

namespace dezor {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'D', 'Z', 'N', 'J'};
constexpr std::uint32_t kFirstFormat = 1;
constexpr std::uint32_t kFormat = 2;

// Compares all four fields that make up an identity, so two different routes never tie and the
// sorted order is fully determined, although std::sort is not stable.
bool IdentityBefore(const RouteIdentity& a, const RouteIdentity& b) {
  return std::tie(a.destination, a.mask, a.nextHop, a.interfaceIndex) <
         std::tie(b.destination, b.mask, b.nextHop, b.interfaceIndex);
}

std::vector<RouteIdentity> Sorted(std::vector<RouteIdentity> ids) {
  std::sort(ids.begin(), ids.end(), IdentityBefore);
  return ids;
}

// Serves both formats, which share these two sections. It fills the entries as it reads, so a
// false result can leave them partly filled; DecodeJournal then drops the whole record. A repeated
// added route collapses in the set, while a repeated deleted row would be kept twice.
bool ReadRoutes(JournalReader& r, JournalEntries& entries) {
  std::uint32_t count = 0;
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    RouteIdentity id;
    if (!r.Identity(id)) return false;
    entries.addedRoutes.insert(id);
  }
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Ipv4ForwardRow row;
    if (!r.Row(row)) return false;
    entries.deletedRoutes.push_back(row);
  }
  return true;
}

bool ReadFormat2Sections(JournalReader& r, JournalEntries& entries) {
  std::uint32_t count = 0;
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    NameServerOriginal n;
    if (!r.Units(n.adapterKey) || !r.Units(n.nameServer) || !r.U32(n.undoFailures)) return false;
    entries.nameServers.push_back(std::move(n));
  }
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    RasEntryRecord entry;
    std::uint8_t dialed = 0;
    // A dialed byte above 1 fails the whole record, since the encoder writes only 0 or 1.
    if (!r.Units(entry.name) || !r.U8(dialed) || dialed > 1 || !r.U32(entry.undoFailures)) return false;
    entry.dialed = dialed == 1;
    entries.rasEntries.push_back(std::move(entry));
  }
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    RouteIdentity id;
    std::uint32_t failures = 0;
    if (!r.Identity(id) || !r.U32(failures)) return false;
    entries.routeUndoFailures[id] = failures;
  }
  return true;
}

// The undo failure counts keep their default of 0 here, and the phonebook entries and refused
// route undos stay empty.
bool ReadFormat1NameServers(JournalReader& r, JournalEntries& entries) {
  std::uint32_t count = 0;
  if (!r.Count(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    NameServerOriginal n;
    if (!r.Units(n.adapterKey) || !r.Units(n.nameServer)) return false;
    entries.nameServers.push_back(std::move(n));
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJournal(const JournalRecord& record) {
  const JournalEntries& entries = record.entries;
  JournalWriter w;
  w.Raw(kMagic.data(), kMagic.size());
  w.U32(kFormat);
  w.U64(record.sequence);
  w.U64(record.bootTime);
  // Sorted, so the same journal always gives the same bytes.
  const std::vector<RouteIdentity> added =
      Sorted({entries.addedRoutes.begin(), entries.addedRoutes.end()});
  w.U32(static_cast<std::uint32_t>(added.size()));
  for (const RouteIdentity& id : added) w.Identity(id);
  w.U32(static_cast<std::uint32_t>(entries.deletedRoutes.size()));
  for (const Ipv4ForwardRow& row : entries.deletedRoutes) w.Row(row);
  w.U32(static_cast<std::uint32_t>(entries.nameServers.size()));
  for (const NameServerOriginal& n : entries.nameServers) {
    w.Units(n.adapterKey);
    w.Units(n.nameServer);
    w.U32(n.undoFailures);
  }
  w.U32(static_cast<std::uint32_t>(entries.rasEntries.size()));
  for (const RasEntryRecord& entry : entries.rasEntries) {
    w.Units(entry.name);
    w.U8(entry.dialed ? 1 : 0);
    w.U32(entry.undoFailures);
  }
  // The map has no order of its own, so its keys are sorted first and the counts looked up
  // afterwards; at() finds each one because the keys came from the same map.
  std::vector<RouteIdentity> refused;
  for (const auto& [id, failures] : entries.routeUndoFailures) refused.push_back(id);
  refused = Sorted(std::move(refused));
  w.U32(static_cast<std::uint32_t>(refused.size()));
  for (const RouteIdentity& id : refused) {
    w.Identity(id);
    w.U32(entries.routeUndoFailures.at(id));
  }
  return w.Close();
}

std::size_t EncodedJournalSize(const JournalEntries& entries) {
  // Magic, format, sequence, boot time, five section counts and the CRC: 4 + 4 + 8 + 8 + 20 + 4 =
  // 48 bytes for an empty journal.
  std::size_t size = kMagic.size() + 4 + 8 + 8 + 5 * 4 + 4;
  size += entries.addedRoutes.size() * kEncodedIdentitySize;
  size += entries.deletedRoutes.size() * kEncodedRowSize;
  for (const NameServerOriginal& n : entries.nameServers) {
    size += EncodedTextSize(n.adapterKey) + EncodedTextSize(n.nameServer) + 4;
  }
  for (const RasEntryRecord& entry : entries.rasEntries) size += EncodedTextSize(entry.name) + 1 + 4;
  size += entries.routeUndoFailures.size() * (kEncodedIdentitySize + 4);
  return size;
}

std::optional<JournalRecord> DecodeJournal(const std::vector<std::uint8_t>& bytes) {
  JournalReader r(bytes);
  JournalRecord record;
  std::uint32_t format = 0;
  if (!r.Expect(kMagic.data(), kMagic.size()) || !r.U32(format) || !r.U64(record.sequence)) return std::nullopt;
  // Only this format carries a boot time; a format 1 record keeps 0, which stands for unknown.
  if (format == kFormat) {
    if (!r.U64(record.bootTime) || !ReadRoutes(r, record.entries) || !ReadFormat2Sections(r, record.entries)) {
      return std::nullopt;
    }
  } else if (format == kFirstFormat) {
    if (!ReadRoutes(r, record.entries) || !ReadFormat1NameServers(r, record.entries)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!r.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace dezor
