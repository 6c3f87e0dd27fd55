#pragma once
// The change journal's full record: the whole journal at one sequence
// number. Format 2 (written):
//
//   "DZNJ"  u32 format (2)  u64 sequence  u64 boot time (seconds, 0 unknown)
//   u32 n   n × (destination, mask, next hop, interface)               added routes
//   u32 n   n × the 14 fields of a forward row                         deleted routes
//   u32 n   n × (text adapter key, text value, u32 undo failures)      NameServer originals
//   u32 n   n × (text entry name, u8 dialed, u32 undo failures)        phonebook entries
//   u32 n   n × (destination, mask, next hop, interface, u32 failures) refused route undos
//   u32 CRC-32 of every byte before it
//
// Format 1 (read, as an earlier client wrote it) has no boot time, no undo
// failures and no phonebook entries:
//
//   "DZNJ"  u32 format (1)  u64 sequence
//   u32 n   added routes    u32 n  deleted routes    u32 n  n × (text key, text value)
//   u32 CRC-32
//
// A text is u32 length, then that many UTF-16 units. Little-endian
// throughout. A record that is cut short, has bytes left over, or fails its
// check reads as absent: a torn write is detected, never mistaken for a
// journal. The changes written between two full records have their own
// record (JournalChangeCodec.h).
#include <cstdint>
#include <optional>
#include <vector>

#include "core/netconfig/JournalEntries.h"

namespace dezor {

struct JournalRecord {
  std::uint64_t sequence = 0;
  // When the boot the record was written in began (SystemFactsPort::BootTime);
  // 0 when unknown.
  std::uint64_t bootTime = 0;
  JournalEntries entries;

  bool operator==(const JournalRecord&) const = default;
};

std::vector<std::uint8_t> EncodeJournal(const JournalRecord& record);
std::optional<JournalRecord> DecodeJournal(const std::vector<std::uint8_t>& bytes);
// The size of EncodeJournal's bytes for these entries, without encoding them.
std::size_t EncodedJournalSize(const JournalEntries& entries);

}  // namespace dezor
