/*
 * Plays out a dial on a detached thread that walks the script's progress states, advances the
 * shared Connection and calls the notifier after each step. The machine's mutex guards the
 * connection's changing fields but is released before each notifier call, so a notifier may cause
 * the lock to be taken again without deadlock. No timer ends a connection: PresenceOf works that
 * out from the recorded times.
 */
#include "StandinState.h"

#include <thread>

namespace standin {

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// Matches by handle alone, so a connection that PresenceOf calls Gone is still found while it is
// in the list.
std::shared_ptr<Connection> Machine::Find(HRASCONN handle) {
  for (const auto& connection : connections) {
    if (connection->handle == handle) return connection;
  }
  return nullptr;
}

// A hang-up outranks a drop. Hung up at 1000 with hangupAfterMs 50, the connection lingers at 1049
// and is gone at 1050. The subtraction is unsigned, so now must not lie before the recorded times.
Presence Machine::PresenceOf(const Connection& connection, ULONGLONG now) const {
  if (connection.hungUpAt != 0) {
    return now - connection.hungUpAt >= connection.script.hangupAfterMs ? Presence::Gone
                                                                        : Presence::Lingering;
  }
  if (connection.connectedAt != 0 && connection.script.dropAfterMs != 0 &&
      now - connection.connectedAt >= connection.script.dropAfterMs) {
    return Presence::Gone;
  }
  return Presence::Live;
}

namespace {

// Calls the notifier in the form the dial asked for; false when it asks for no more.
bool Notify(DWORD type, LPVOID notifier, ULONG_PTR callbackId, HRASCONN handle, DWORD state,
            DWORD error) {
  const auto rasState = static_cast<RASCONNSTATE>(state);
  switch (type) {
    case 0: reinterpret_cast<RASDIALFUNC>(notifier)(WM_RASDIALEVENT, rasState, error); return true;
    case 1:
      reinterpret_cast<RASDIALFUNC1>(notifier)(handle, WM_RASDIALEVENT, rasState, error, 0);
      return true;
    case 2:
      // Only this form can end the notifications: a return of 0 makes RunDial stop.
      return reinterpret_cast<RASDIALFUNC2>(notifier)(callbackId, 0, handle, WM_RASDIALEVENT,
                                                      rasState, error, 0) != 0;
    default:
      PostMessageA(reinterpret_cast<HWND>(notifier), WM_RASDIALEVENT, state, error);
      return true;
  }
}

void RunDial(std::shared_ptr<Connection> connection, DWORD type, LPVOID notifier,
             ULONG_PTR callbackId) {
  Machine& machine = TheMachine();
  const Script& script = connection->script;
  // One wait before each state and one before the outcome: 300 ms with nine states gives 300 / 10
  // = 30 ms. The added 1 also keeps an empty progress list from dividing by zero.
  const DWORD step = script.connectAfterMs / static_cast<DWORD>(script.progress.size() + 1);
  // Whether the dial goes on: a hang-up ends it unless the script says otherwise.
  auto goesOn = [&] {
    std::lock_guard<std::mutex> lock(machine.mutex);
    return connection->hungUpAt == 0 || script.notifyAfterHangup;
  };
  for (const DWORD state : script.progress) {
    Sleep(step);
    if (!goesOn()) return;
    {
      std::lock_guard<std::mutex> lock(machine.mutex);
      // With notifyAfterHangup the loop still runs after a hang-up, but the stored state is left
      // alone.
      if (connection->hungUpAt == 0) connection->state = state;
    }
    if (!Notify(type, notifier, callbackId, connection->handle, state, 0)) return;
  }
  Sleep(step);
  if (!goesOn()) return;
  DWORD state = 0;
  DWORD error = 0;
  {
    std::lock_guard<std::mutex> lock(machine.mutex);
    if (script.failWith != 0) {
      if (connection->hungUpAt == 0) connection->error = script.failWith;
      error = script.failWith;
      // A failure is reported with the last state the dial reached, and connectedAt stays 0.
      state = connection->state;
    } else {
      if (connection->hungUpAt == 0) {
        connection->state = RASCS_Connected;
        connection->connectedAt = GetTickCount64();
      }
      state = RASCS_Connected;
    }
  }
  Notify(type, notifier, callbackId, connection->handle, state, error);
}

}  // namespace

void StartDialThread(std::shared_ptr<Connection> connection, DWORD notifierType, LPVOID notifier,
                     ULONG_PTR callbackId) {
  // The thread's own shared_ptr keeps the connection alive even if it leaves the list. Nothing
  // joins the thread, so the notifier must stay valid until the last call.
  std::thread(RunDial, std::move(connection), notifierType, notifier, callbackId).detach();
}

}  // namespace standin
