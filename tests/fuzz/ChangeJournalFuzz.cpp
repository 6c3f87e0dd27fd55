// The network change journal: its full records (format 2, and format 1 of
// earlier clients) and its change records read from any bytes, and the
// journal in the registry loaded from damaged values, changed and saved, and
// loaded again.
//
// Input: chunks of "tag, length (2 bytes, little-endian), bytes". Tag 0 is
// the value "journal1", 1 "journal2", 2 to 63 "change<tag - 1>", 64 an
// operation on the loaded journal (its first byte the kind, the rest what the
// kind needs); 128 added to a value's tag replaces its last four bytes with
// the CRC-32 of those before them, so damage reaches past the check.
#include <algorithm>
#include <cstring>
#include <map>

#include "FuzzSupport.h"
#include "core/netconfig/JournalBytes.h"
#include "core/netconfig/JournalChangeCodec.h"
#include "core/netconfig/JournalCodec.h"
#include "core/netconfig/NetworkJournal.h"
#include "core/settings/SettingsKeys.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/SimRegistry.h"

namespace {

using namespace dezor;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kOperationTag = 64;
constexpr std::uint8_t kWithCrcTag = 128;

struct Chunk {
  std::uint8_t tag = 0;
  Bytes bytes;
};

std::vector<Chunk> Chunks(const std::uint8_t* data, std::size_t size) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at + 3 <= size) {
    Chunk chunk{data[at], {}};
    const std::size_t length =
        std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
    chunk.bytes.assign(data + at + 3, data + at + 3 + length);
    at += 3 + length;
    if (chunk.tag & kWithCrcTag && chunk.tag != (kOperationTag | kWithCrcTag)) {
      chunk.tag &= ~kWithCrcTag;
      if (chunk.bytes.size() < 4) chunk.bytes.resize(4);
      const std::uint32_t crc = Crc32(chunk.bytes.data(), chunk.bytes.size() - 4);
      for (int i = 0; i < 4; ++i) {
        chunk.bytes[chunk.bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
      }
    }
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

// What a record says is what it encodes to again.
void CheckCodecs(const Bytes& bytes) {
  if (const std::optional<JournalRecord> record = DecodeJournal(bytes)) {
    const Bytes encoded = EncodeJournal(*record);
    FUZZ_ASSERT(encoded.size() == EncodedJournalSize(record->entries));
    FUZZ_ASSERT(DecodeJournal(encoded) == record);
  }
  if (const std::optional<JournalChangeRecord> changes = DecodeJournalChanges(bytes)) {
    FUZZ_ASSERT(EncodeJournalChanges(*changes) == bytes);
    FUZZ_ASSERT(EncodedJournalChangesSize(changes->changes) == bytes.size());
  }
}

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= (at + i < bytes.size() ? bytes[at + i] : 0u) << (8 * i);
  }
  return value;
}

Text TextFrom(const Bytes& bytes, std::size_t from) {
  if (from >= bytes.size()) return Text();
  return fuzz::FuzzText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from));
}

void Operate(NetworkJournal& journal, const Bytes& op) {
  if (op.empty()) return;
  const RouteIdentity id{U32(op, 1), U32(op, 5), U32(op, 9), U32(op, 13)};
  Ipv4ForwardRow row;
  std::memcpy(&row, op.data() + 1, std::min(sizeof(row), op.size() - 1));
  const Text text = TextFrom(op, 1);
  const std::size_t split = std::min(text.find(u'\0'), text.size());
  switch (op[0] % 9) {
    case 0:
      journal.RecordAddedRoute(id);
      break;
    case 1:
      journal.ForgetAddedRoute(id);
      break;
    case 2:
      journal.RecordDeletedRoute(row);
      break;
    case 3:
      journal.ForgetDeletedRoute(id);
      break;
    case 4:
      journal.RecordNameServer(TextView(text).substr(0, split),
                               TextView(text).substr(std::min(split + 1, text.size())));
      break;
    case 5:
      journal.ForgetNameServer(text);
      break;
    case 6:
      journal.RecordRasEntry(text);
      break;
    case 7:
      journal.MarkRasEntryDialed(text);
      break;
    default:
      journal.ForgetRasEntry(text);
      break;
  }
}

Text ValueName(std::uint8_t tag) {
  if (tag == 0) return Text(NetworkJournal::kFirstValue);
  if (tag == 1) return Text(NetworkJournal::kSecondValue);
  return NetworkJournal::ChangeValueName(tag - 1u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Chunk> chunks = Chunks(data, size);
  const SettingsKeys keys;
  sim::SimRegistry registry;
  std::map<Text, Bytes> stored;
  for (const Chunk& chunk : chunks) {
    if (chunk.tag >= kOperationTag) continue;
    CheckCodecs(chunk.bytes);
    registry.Set(keys.journal, ValueName(chunk.tag), chunk.bytes);
    stored[ValueName(chunk.tag)] = chunk.bytes;
  }

  // A start: the journal as found, then this run's changes, each saved.
  sim::MemoryLog log;
  NetworkJournal journal(registry, keys.journal, log);
  journal.SetBootTime(1700000000);
  journal.Load();
  bool saved = journal.Save();
  for (const Chunk& chunk : chunks) {
    if ((chunk.tag & ~kWithCrcTag) != kOperationTag) continue;
    Operate(journal, chunk.bytes);
    saved = journal.Save() && saved;
  }
  // The registry takes every write: only a journal found numbered at the end
  // of what any journal counts refuses its saves.
  if (!saved) return 0;

  // The next start reads what this run saved. Change values of the input that
  // this run neither read nor wrote stand past a gap no run leaves; they go.
  for (const auto& [name, bytes] : stored) {
    const auto now = registry.Get(keys.journal, name);
    if (name.starts_with(u"change") && now && *now == sim::SimValue(bytes))
      registry.DeleteValue(keys.journal, name);
  }
  NetworkJournal next(registry, keys.journal, log);
  next.Load();
  FUZZ_ASSERT(next.Entries() == journal.Entries());
  FUZZ_ASSERT(next.RecordBootTime() == 1700000000);
  return 0;
}
