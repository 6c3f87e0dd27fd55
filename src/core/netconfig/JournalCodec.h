#pragma once
// The change journal's bytes. One record holds the whole journal:
//
//   "DZNJ"  u32 format (1)  u64 sequence
//   u32 n   n × (destination, mask, next hop, interface)        added routes
//   u32 n   n × the 14 fields of a forward row                  deleted routes
//   u32 n   n × (u32 length, UTF-16 key, u32 length, UTF-16 value)  NameServer originals
//   u32 CRC-32 of every byte before it
//
// little-endian throughout. A record that is cut short, has bytes left over,
// or fails its check reads as absent: a torn write is detected, never
// mistaken for a journal.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/netconfig/JournalEntries.h"

namespace dezor {

struct JournalRecord {
  std::uint64_t sequence = 0;
  JournalEntries entries;
};

std::vector<std::uint8_t> EncodeJournal(const JournalRecord& record);
std::optional<JournalRecord> DecodeJournal(const std::vector<std::uint8_t>& bytes);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

}  // namespace dezor
