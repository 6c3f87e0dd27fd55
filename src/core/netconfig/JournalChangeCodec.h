#pragma once
// The changes the journal writes between two full records, as one record per
// save, so a save costs what changed rather than the whole journal:
//
//   "DZNC"  u32 format (2)  u64 sequence
//   u32 n   n × (u8 kind, what the kind names)
//             route added, added route gone, deleted route back:
//                                  destination, mask, next hop, interface
//             route deleted:       the 14 fields of a forward row
//             NameServer rewritten: text adapter key, text value found
//             NameServer back, phonebook entry written, dialed or gone: text name
//   u32 CRC-32 of every byte before it
//
// Little-endian, texts as in JournalCodec.h. A record that is cut short, has
// bytes left over, names an unknown kind or fails its check reads as absent.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/netconfig/JournalEntries.h"

namespace dezor {

struct JournalChangeRecord {
  std::uint64_t sequence = 0;
  std::vector<JournalChange> changes;

  bool operator==(const JournalChangeRecord&) const = default;
};

std::vector<std::uint8_t> EncodeJournalChanges(const JournalChangeRecord& record);
std::optional<JournalChangeRecord> DecodeJournalChanges(const std::vector<std::uint8_t>& bytes);
// The size of EncodeJournalChanges's bytes for these changes, without
// encoding them.
std::size_t EncodedJournalChangesSize(const std::vector<JournalChange>& changes);

}  // namespace dezor
