#include "core/netconfig/NetworkJournal.h"

#include <optional>
#include <variant>

#include "core/netconfig/JournalCodec.h"

namespace dezor {
namespace {

std::optional<JournalRecord> ReadRecord(RegistryPort& registry, const RegistryKey& key, TextView name) {
  const RegistryRead read = registry.ReadValue(key, name);
  if (!read.value) return std::nullopt;
  const auto* bytes = std::get_if<RegistryBinary>(&*read.value);
  if (!bytes) return std::nullopt;
  return DecodeJournal(*bytes);
}

}  // namespace

NetworkJournal::NetworkJournal(RegistryPort& registry, RegistryKey key, LogPort& log)
    : registry_(registry), key_(std::move(key)), log_(log) {}

void NetworkJournal::Load() {
  std::optional<JournalRecord> first = ReadRecord(registry_, key_, kFirstValue);
  std::optional<JournalRecord> second = ReadRecord(registry_, key_, kSecondValue);
  const bool firstIsNewest = first && (!second || first->sequence > second->sequence);
  std::optional<JournalRecord>& newest = firstIsNewest ? first : second;
  entries_ = newest ? std::move(newest->entries) : JournalEntries{};
  sequence_ = newest ? newest->sequence : 0;
  // Overwrite the older (or damaged) value next; the newest stays intact.
  nextIsFirst_ = !firstIsNewest;
}

bool NetworkJournal::Save() {
  const JournalRecord record{sequence_ + 1, entries_};
  const bool written = registry_.CreateKey(key_) &&
                       registry_.WriteValue(key_, nextIsFirst_ ? kFirstValue : kSecondValue,
                                            RegistryValue{EncodeJournal(record)});
  if (!written) {
    if (!refusalLogged_) {
      log_.Write(LogLevel::Warning, "journal", u"the network change journal cannot be written");
      refusalLogged_ = true;
    }
    return false;
  }
  sequence_ = record.sequence;
  nextIsFirst_ = !nextIsFirst_;
  return true;
}

}  // namespace dezor
