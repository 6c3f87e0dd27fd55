/*
 * Register and Release keep two separate tallies, the keys registered and the atom references,
 * while Press only looks keys up.
 */
#include "platform/sim/SimHotKeys.h"

namespace dezor::sim {

HotKeyRegistration SimHotKeys::Register(std::uint16_t virtualKey) {
  // Counted before the refusal below, so a refused registration also holds a reference until
  // Release is called.
  ++atomReferences;
  HotKeyRegistration registration{kAtomId, true, 0};
  if (heldElsewhere.count(virtualKey) != 0) {
    registration.accepted = false;
    registration.error = kAlreadyRegistered;
    return registration;
  }
  registered.emplace(kAtomId, virtualKey);
  return registration;
}

void SimHotKeys::Release(int id) {
  // UnregisterHotKey frees one registration of the identifier; the atom goes
  // with its last reference.
  const auto found = registered.find(id);
  // Erasing by iterator drops one entry; erasing by id would drop all that share kAtomId.
  if (found != registered.end()) registered.erase(found);
  if (id == kAtomId && atomReferences > 0) --atomReferences;
}

bool SimHotKeys::Press(std::uint16_t virtualKey) {
  for (const auto& [id, key] : registered) {
    if (key != virtualKey) continue;
    if (onPress) onPress();
    // Returning at once means the loop never continues over a map that onPress may have changed.
    return true;
  }
  return false;
}

}  // namespace dezor::sim
