#pragma once
// Undoes everything the journal holds, straight on the system (not through
// the journaled ports), and leaves in it only what the system refused. Run at
// start, before anything else, for what a crash, a kill or a power loss left
// behind, and at the end of a clean exit for anything the client's own
// restore missed.
//
// The client's phonebook entries go first, their live connections hung up
// (UndoRasEntries.h), which takes the tunnel's routes with them; then the
// machine's deleted routes come back (default routes before others), then
// the client's routes go, then each adapter gets the DNS value it had. Routes recorded in an earlier boot are dropped, not undone: Windows
// keeps no route the client makes across a restart, and the machine's own
// come back by themselves. DNS values live in the registry and are put back
// whatever the boot, and so is the phonebook, a file. Each undo is logged.
//
// An undo the system refuses (any number but 0, and but 5010 for a route put
// back or 1168 for a route removed, which say it is done already) stays in
// the journal with its count of refusals and is tried again at the next
// start; after kUndoAttempts refusals it is logged and dropped.
#include <cstdint>

#include "core/netconfig/NameServerStore.h"
#include "core/netconfig/NetworkJournal.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/RasPort.h"
#include "core/ports/RoutePort.h"

namespace dezor {

inline constexpr std::uint32_t kUndoAttempts = 3;

struct UndoPorts {
  RoutePort& routes;
  NameServerStore& servers;
  LogPort& log;
  // When this boot began (SystemFactsPort::BootTime); 0 when unknown.
  std::uint64_t bootTime = 0;
  // With both, the phonebook entries are undone too; without, they stay in
  // the journal as they are (at exit the connection engine's own hang-up
  // comes after the network's restore, and the next start sees to the rest).
  RasPort* ras = nullptr;
  EventLoop* loop = nullptr;
};

// False when the journal held nothing.
bool UndoJournaledChanges(NetworkJournal& journal, const UndoPorts& ports);

}  // namespace dezor
