#pragma once
// The change journal in the registry: what the client has changed on the
// machine's network and not yet undone (see JournalEntries). It is written
// before every change, so a crash, a kill or a power loss leaves behind a
// record of what to undo, and the next start undoes it.
//
// The journal is a full record followed by the changes saved since, one
// value per save ("change<sequence>"), so a save costs what changed: adding
// one route beside 20 000 on record writes one route, not 20 000. The full
// record is kept in two values written in turn ("journal1", "journal2"), each
// with a sequence number and a check; a new one is written at the first save
// of a run, and whenever the changes since the last one have grown as large
// as it, or number kMaxChangeValues; the change values it covers are then
// deleted. A write torn half-way fails its check: reading stops at a torn
// change, and a torn full record leaves the other one and the changes after
// it intact. As the journal is written before the change it describes, what
// is read back is still a true account of the machine.
#include <cstdint>
#include <vector>

#include "core/netconfig/JournalEntries.h"
#include "core/ports/LogPort.h"
#include "core/ports/RegistryPort.h"

namespace dezor {

class NetworkJournal {
 public:
  static constexpr TextView kFirstValue = u"journal1";
  static constexpr TextView kSecondValue = u"journal2";
  static constexpr std::uint32_t kMaxChangeValues = 256;
  // Every save takes the next sequence number; no journal counts this many.
  // A full record numbered beyond it is damage that passed its check and is
  // read as absent, and a save that would number past it is refused.
  static constexpr std::uint64_t kMaxSequence = std::uint64_t{1} << 62;

  NetworkJournal(RegistryPort& registry, RegistryKey key, LogPort& log);

  // The name of the value that holds the changes saved at `sequence`.
  static Text ChangeValueName(std::uint64_t sequence);

  // Reads the newest intact full record and the changes saved after it; with
  // none, the journal is empty.
  void Load();
  const JournalEntries& Entries() const { return entries_; }
  // When the boot the entries were recorded in began: the loaded record's,
  // this boot's once a full record has been written or the entries replaced;
  // 0 when unknown (a record of an earlier client).
  std::uint64_t RecordBootTime() const { return recordBootTime_; }
  // When this boot began (SystemFactsPort::BootTime).
  void SetBootTime(std::uint64_t bootTime) { bootTime_ = bootTime; }

  // Changes to the entries, saved at the next Save. Each returns false when
  // it changed nothing.
  bool RecordAddedRoute(const RouteIdentity& id);
  bool ForgetAddedRoute(const RouteIdentity& id);
  bool RecordDeletedRoute(const Ipv4ForwardRow& row);
  bool ForgetDeletedRoute(const RouteIdentity& id);
  bool RecordNameServer(TextView adapterKey, TextView found);
  bool ForgetNameServer(TextView adapterKey);
  bool RecordRasEntry(TextView name);
  bool MarkRasEntryDialed(TextView name);
  bool ForgetRasEntry(TextView name);
  // The whole account replaced, as of this boot (what an undo leaves, all of
  // it recorded or tried again in this boot); saved as a full record.
  void Replace(JournalEntries entries);

  // Writes what changed since the last save. False when the registry refused
  // (no administrator rights), or the sequence numbers ran out: the change
  // then goes ahead unjournaled, as the system would refuse the change itself
  // too; logged once. True when there was nothing to write.
  bool Save();

 private:
  bool Note(JournalChange change);
  bool WriteFull();
  bool WriteChanges(std::vector<std::uint8_t> bytes);
  void Refused();

  RegistryPort& registry_;
  const RegistryKey key_;
  LogPort& log_;
  JournalEntries entries_;
  std::uint64_t recordBootTime_ = 0;
  std::uint64_t bootTime_ = 0;
  // The sequence number of the last record written or read.
  std::uint64_t sequence_ = 0;
  // Changes not saved yet; a full record is due instead when `fullDue_`.
  std::vector<JournalChange> pending_;
  bool fullDue_ = true;
  bool nextIsFirst_ = true;
  // What was written since the last full record, and its size.
  std::size_t fullBytes_ = 0;
  std::size_t changeBytes_ = 0;
  std::uint32_t changeValues_ = 0;
  // The lowest sequence number whose change value may still exist.
  std::uint64_t changesFrom_ = 1;
  bool refusalLogged_ = false;
};

}  // namespace dezor
