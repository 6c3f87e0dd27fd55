#pragma once
// The keys the IP change's hot key can be, by the names the settings keep.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"

namespace dezor {

// The Windows virtual-key code of "F6".."F12", "HOME" or "END"; none for any
// other name (letter case counts, as the settings store the names).
std::optional<std::uint16_t> VirtualKeyOf(TextView hotKeyName);

}  // namespace dezor
