#pragma once
// Undoes everything the journal holds, straight on the system (not through
// the journaled ports), and leaves in it only what the system refused. Run at
// start, before anything else, for what a crash, a kill or a power loss left
// behind, and at the end of a clean exit for anything the client's own
// restore missed.
//
// The machine's deleted routes come back first (default routes before
// others), then the client's routes go, then each adapter gets the DNS value
// it had. Routes recorded in an earlier boot are dropped, not undone: Windows
// keeps no route the client makes across a restart, and the machine's own
// come back by themselves. DNS values live in the registry and are put back
// whatever the boot. Each undo is logged.
//
// An undo the system refuses (any number but 0, and but 5010 for a route put
// back or 1168 for a route removed, which say it is done already) stays in
// the journal with its count of refusals and is tried again at the next
// start; after kUndoAttempts refusals it is logged and dropped.
#include <cstdint>

#include "core/netconfig/NameServerStore.h"
#include "core/netconfig/NetworkJournal.h"
#include "platform/ports/LogPort.h"
#include "platform/ports/RoutePort.h"

namespace dezor {

inline constexpr std::uint32_t kUndoAttempts = 3;

struct UndoPorts {
  RoutePort& routes;
  NameServerStore& servers;
  LogPort& log;
  // When this boot began (SystemFactsPort::BootTime); 0 when unknown.
  std::uint64_t bootTime = 0;
};

// False when the journal held nothing.
bool UndoJournaledChanges(NetworkJournal& journal, const UndoPorts& ports);

}  // namespace dezor
