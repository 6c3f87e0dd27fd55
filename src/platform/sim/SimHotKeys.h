#pragma once
// Hot keys as the system keeps them, for tests and the demo: what is
// registered under which identifier, keys that another program holds, and a
// press that reaches the window only for a key registered there.
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "core/ports/HotKeyPort.h"

namespace dezor::sim {

class SimHotKeys final : public HotKeyPort {
 public:
  // The identifier every registration gets (an atom's value less 0xC000).
  static constexpr int kAtomId = 0x0101;
  // The system's number for a key another program holds.
  static constexpr std::uint32_t kAlreadyRegistered = 1409;

  HotKeyRegistration Register(std::uint16_t virtualKey) override;
  void Release(int id) override;

  // A press of `virtualKey`: the window's handler runs when the key is
  // registered by it. Returns whether it ran.
  bool Press(std::uint16_t virtualKey);

  // What the window does on a press (its HotKeyDown).
  std::function<void()> onPress;
  // Keys other programs hold: registering them is refused.
  std::set<std::uint16_t> heldElsewhere;
  // The keys registered, by identifier (the last key registered under it wins,
  // as earlier ones are not released by a new registration).
  std::multimap<int, std::uint16_t> registered;
  // Atoms added and not yet deleted.
  int atomReferences = 0;
};

}  // namespace dezor::sim
