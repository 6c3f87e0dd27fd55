#pragma once
// The options of the settings dialog that the connection reads, as read from
// the settings: each switch Unset until its block was read whole, each
// interval absent unless it was read and is a whole number.
#include <optional>

#include "core/base/Switch.h"
#include "core/base/Text.h"

namespace dezor {

// The shortest interval of the automatic line change; a shorter one arms nothing.
inline constexpr int kLowestAutoChangeSeconds = 30;

struct ConnectionOptions {
  // The automatic line change every AutoChangeSeconds while connected.
  Switch AutoChangeEnabled = Switch::Unset;
  std::optional<int> AutoChangeSeconds;
  Switch AutoChangeClearsCache = Switch::Unset;
  // The IP-change hot key.
  Switch HotKeyEnabled = Switch::Unset;
  Text HotKeyName;  // "F6".."F12", "HOME" or "END"
  Switch HotKeyClearsCache = Switch::Unset;
  // Redialling a dropped connection, every RedialSeconds once it dropped.
  Switch RedialEnabled = Switch::Unset;
  std::optional<int> RedialSeconds;
  Switch MinimizeOnConnect = Switch::Unset;
  // Off the local network (its default routes removed) while connected.
  Switch StopLocalNetwork = Switch::Unset;
};

}  // namespace dezor
