#pragma once
// The engine's one composite RAS operation: end the current dial or
// connection and remove the attempt's phonebook entry.
#include "core/vpn/ConnectionRecord.h"
#include "core/vpn/RasConnection.h"

namespace dezor {

// 1. When the record's handle is not 0: hang it up (waiting up to 3000 ms,
//    processing events) and set it to 0.
// 2. When the record's entry still exists (or is not a usable name): hang up the
//    first active connection if it is that entry's, then delete the entry.
// Failures are ignored; there is no result.
void HangUpAndRemoveEntry(ConnectionRecord& record, RasConnection& connection);

// How long each hang-up of HangUpAndRemoveEntry waits for the connection to go.
inline constexpr std::uint32_t kHangUpWaitMs = 3000;

}  // namespace dezor
