#pragma once
// Undoes everything the journal still holds, straight on the system (not
// through the journaled ports), then empties the journal. Run at start, before
// anything else, for what a crash, a kill or a power loss left behind, and at
// the end of a clean exit for anything the client's own restore missed.
//
// The machine's deleted routes come back first (default routes before
// others), then the client's routes go, then each adapter gets the DNS value
// it had. Each undo is logged. An undo the system refuses is logged and
// dropped: it is tried once, never again at every start.
#include "core/netconfig/NameServerStore.h"
#include "core/netconfig/NetworkJournal.h"
#include "platform/ports/LogPort.h"
#include "platform/ports/RoutePort.h"

namespace dezor {

// False when the journal held nothing.
bool UndoJournaledChanges(NetworkJournal& journal, RoutePort& routes, NameServerStore& servers, LogPort& log);

}  // namespace dezor
