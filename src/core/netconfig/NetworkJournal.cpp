#include "core/netconfig/NetworkJournal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "core/base/TextNumber.h"
#include "core/netconfig/JournalChangeCodec.h"
#include "core/netconfig/JournalCodec.h"

namespace dezor {
namespace {

std::optional<std::vector<std::uint8_t>> ReadBytes(RegistryPort& registry, const RegistryKey& key,
                                                   TextView name) {
  const RegistryRead read = registry.ReadValue(key, name);
  if (!read.value) return std::nullopt;
  const auto* bytes = std::get_if<RegistryBinary>(&*read.value);
  if (!bytes) return std::nullopt;
  return *bytes;
}

std::optional<JournalRecord> ReadRecord(RegistryPort& registry, const RegistryKey& key, TextView name) {
  const auto bytes = ReadBytes(registry, key, name);
  if (!bytes) return std::nullopt;
  std::optional<JournalRecord> record = DecodeJournal(*bytes);
  if (record && record->sequence > NetworkJournal::kMaxSequence) return std::nullopt;
  return record;
}

// A change that names a route by its identity carries only those fields.
Ipv4ForwardRow IdentityRow(const RouteIdentity& id) {
  Ipv4ForwardRow row;
  row.destination = id.destination;
  row.mask = id.mask;
  row.nextHop = id.nextHop;
  row.interfaceIndex = id.interfaceIndex;
  return row;
}

}  // namespace

NetworkJournal::NetworkJournal(RegistryPort& registry, RegistryKey key, LogPort& log)
    : registry_(registry), key_(std::move(key)), log_(log) {}

Text NetworkJournal::ChangeValueName(std::uint64_t sequence) {
  return u"change" + DecimalText(sequence);
}

void NetworkJournal::Load() {
  std::optional<JournalRecord> first = ReadRecord(registry_, key_, kFirstValue);
  std::optional<JournalRecord> second = ReadRecord(registry_, key_, kSecondValue);
  const bool firstIsNewest = first && (!second || first->sequence > second->sequence);
  std::optional<JournalRecord>& newest = firstIsNewest ? first : second;
  const std::optional<JournalRecord>& older = firstIsNewest ? second : first;
  entries_ = newest ? std::move(newest->entries) : JournalEntries{};
  sequence_ = newest ? newest->sequence : 0;
  recordBootTime_ = newest ? newest->bootTime : 0;
  // Overwrite the older (or damaged) value next; the newest stays intact.
  nextIsFirst_ = !firstIsNewest;
  // The changes of the older record's time were deleted when the newest was
  // written, unless the run was cut short meanwhile.
  changesFrom_ = older ? older->sequence + 1 : sequence_ + 1;

  if (newest) {
    for (;;) {
      const auto bytes = ReadBytes(registry_, key_, ChangeValueName(sequence_ + 1));
      if (!bytes) break;
      const std::optional<JournalChangeRecord> saved = DecodeJournalChanges(*bytes);
      if (!saved || saved->sequence != sequence_ + 1) break;
      for (const JournalChange& change : saved->changes) ApplyChange(entries_, change);
      sequence_ = saved->sequence;
    }
  }
  pending_.clear();
  fullDue_ = true;
}

bool NetworkJournal::Note(JournalChange change) {
  if (!ApplyChange(entries_, change)) return false;
  if (!fullDue_) pending_.push_back(std::move(change));
  return true;
}

bool NetworkJournal::RecordAddedRoute(const RouteIdentity& id) {
  return Note({JournalChangeKind::RouteAdded, IdentityRow(id), {}, {}});
}

bool NetworkJournal::ForgetAddedRoute(const RouteIdentity& id) {
  return Note({JournalChangeKind::AddedRouteGone, IdentityRow(id), {}, {}});
}

bool NetworkJournal::RecordDeletedRoute(const Ipv4ForwardRow& row) {
  return Note({JournalChangeKind::RouteDeleted, row, {}, {}});
}

bool NetworkJournal::ForgetDeletedRoute(const RouteIdentity& id) {
  return Note({JournalChangeKind::DeletedRouteBack, IdentityRow(id), {}, {}});
}

bool NetworkJournal::RecordNameServer(TextView adapterKey, TextView found) {
  return Note({JournalChangeKind::NameServerRewritten, {}, Text(adapterKey), Text(found)});
}

bool NetworkJournal::ForgetNameServer(TextView adapterKey) {
  return Note({JournalChangeKind::NameServerBack, {}, Text(adapterKey), {}});
}

bool NetworkJournal::RecordRasEntry(TextView name) {
  return Note({JournalChangeKind::RasEntryWritten, {}, Text(name), {}});
}

bool NetworkJournal::MarkRasEntryDialed(TextView name) {
  return Note({JournalChangeKind::RasEntryDialed, {}, Text(name), {}});
}

bool NetworkJournal::ForgetRasEntry(TextView name) {
  return Note({JournalChangeKind::RasEntryGone, {}, Text(name), {}});
}

void NetworkJournal::Replace(JournalEntries entries) {
  entries_ = std::move(entries);
  recordBootTime_ = bootTime_;
  pending_.clear();
  fullDue_ = true;
}

bool NetworkJournal::Save() {
  if (fullDue_) return WriteFull();
  if (pending_.empty()) return true;
  // The changes are written on their own while they stay smaller than the
  // whole journal and, with those before them, than the last full record:
  // a full record then costs at most what was written since the one before.
  const std::size_t size = EncodedJournalChangesSize(pending_);
  if (size >= EncodedJournalSize(entries_) || changeValues_ >= kMaxChangeValues ||
      changeBytes_ + size > fullBytes_) {
    return WriteFull();
  }
  return WriteChanges(EncodeJournalChanges({sequence_ + 1, pending_}));
}

bool NetworkJournal::WriteFull() {
  pending_.clear();
  if (sequence_ >= kMaxSequence) {
    Refused();
    return false;
  }
  const JournalRecord record{sequence_ + 1, bootTime_, entries_};
  const std::vector<std::uint8_t> bytes = EncodeJournal(record);
  if (!registry_.CreateKey(key_) ||
      !registry_.WriteValue(key_, nextIsFirst_ ? kFirstValue : kSecondValue, RegistryValue{bytes})) {
    Refused();
    return false;
  }
  sequence_ = record.sequence;
  recordBootTime_ = bootTime_;
  nextIsFirst_ = !nextIsFirst_;
  fullDue_ = false;
  fullBytes_ = bytes.size();
  changeBytes_ = 0;
  changeValues_ = 0;
  // The full record holds what the change values before it said. A run cut
  // short while deleting them leaves some behind: they are never read (their
  // sequence numbers are below the full record's) and go with the next one.
  const std::uint64_t lowest =
      sequence_ > 2 * kMaxChangeValues + 2 ? sequence_ - 2 * kMaxChangeValues - 2 : 1;
  for (std::uint64_t s = std::max(changesFrom_, lowest); s <= sequence_; ++s) {
    registry_.DeleteValue(key_, ChangeValueName(s));
  }
  changesFrom_ = sequence_ + 1;
  return true;
}

bool NetworkJournal::WriteChanges(std::vector<std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  pending_.clear();
  if (sequence_ >= kMaxSequence ||
      !registry_.WriteValue(key_, ChangeValueName(sequence_ + 1), RegistryValue{std::move(bytes)})) {
    // The next save writes the whole journal again.
    fullDue_ = true;
    Refused();
    return false;
  }
  ++sequence_;
  changeBytes_ += size;
  ++changeValues_;
  return true;
}

void NetworkJournal::Refused() {
  if (refusalLogged_) return;
  log_.Write(LogLevel::Warning, "journal", u"the network change journal cannot be written");
  refusalLogged_ = true;
}

}  // namespace dezor
