#pragma once
// The global hot key of the one-key IP change: one key without modifier keys,
// registered on the main window, so that a press anywhere in the system
// reaches it. The press itself arrives at the main window as an event
// (HotKeyDown); this port only registers and releases.
#include <cstdint>

namespace dezor {

struct HotKeyRegistration {
  // The registration's identifier: the global atom of "MyHotKey" less 0xC000.
  int id = 0;
  // False when the system refused the key (another program holds it).
  bool accepted = false;
  // The system's error number when refused.
  std::uint32_t error = 0;
};

class HotKeyPort {
 public:
  virtual ~HotKeyPort() = default;
  // Adds the atom "MyHotKey" and registers `virtualKey`, without modifiers,
  // under the identifier it gives. Registering again does not release an
  // earlier registration.
  virtual HotKeyRegistration Register(std::uint16_t virtualKey) = 0;
  // Unregisters the identifier and deletes the atom added for it (the
  // identifier + 0xC000); errors are ignored.
  virtual void Release(int id) = 0;
};

}  // namespace dezor
