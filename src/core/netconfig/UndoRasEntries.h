#pragma once
// The phonebook side of the undo at start: every live connection of a
// journaled entry is hung up (dials in progress too: a dial may have started
// just before the kill that kept it from being marked), then, after a bounded
// wait until the system no longer knows those connections, each entry is
// deleted with its saved credentials. Each step is logged; no credential is.
#include <cstdint>
#include <vector>

#include "core/netconfig/JournalEntries.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/RasPort.h"

namespace dezor {

// How long the undo waits for the hung-up connections to go, and how often it
// looks, processing events meanwhile.
inline constexpr std::uint32_t kLeftoverHangUpWaitMs = 3000;
inline constexpr std::uint32_t kLeftoverHangUpPollMs = 50;

// Returns the records whose undo the system refused: the entry could not be
// deleted (any number but 0, or 623 for an entry gone already), or a
// connection of it was still up, not even disconnected, at the end of the
// wait.
std::vector<RasEntryRecord> UndoRasEntries(const std::vector<RasEntryRecord>& records, RasPort& ras,
                                           EventLoop& loop, LogPort& log);

}  // namespace dezor
