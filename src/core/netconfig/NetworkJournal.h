#pragma once
// The change journal in the registry: what the client has changed on the
// machine's network and not yet undone (see JournalEntries). It is written
// before every change, so a crash, a kill or a power loss leaves behind a
// record of what to undo, and the next start undoes it.
//
// The record is kept in two values that are written in turn, each with a
// sequence number and a check: a write torn half-way leaves the other value,
// one change older, intact. As the journal is written before the change it
// describes, the older record is still a true account of the machine.
#include <cstdint>

#include "core/netconfig/JournalEntries.h"
#include "platform/ports/LogPort.h"
#include "platform/ports/RegistryPort.h"

namespace dezor {

class NetworkJournal {
 public:
  static constexpr TextView kFirstValue = u"journal1";
  static constexpr TextView kSecondValue = u"journal2";

  NetworkJournal(RegistryPort& registry, RegistryKey key, LogPort& log);

  // Reads the newest intact record; with none, the journal is empty.
  void Load();
  const JournalEntries& Entries() const { return entries_; }
  JournalEntries& Entries() { return entries_; }
  // Writes the entries as the newest record. False when the registry refused
  // (no administrator rights): the change then goes ahead unjournaled, as the
  // system would refuse the change itself too; logged once.
  bool Save();

 private:
  RegistryPort& registry_;
  const RegistryKey key_;
  LogPort& log_;
  JournalEntries entries_;
  std::uint64_t sequence_ = 0;
  bool nextIsFirst_ = true;
  bool refusalLogged_ = false;
};

}  // namespace dezor
