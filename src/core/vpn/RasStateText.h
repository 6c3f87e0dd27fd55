#pragma once
// Texts of RAS connection states: the state names of a dial in progress and
// "Connected/Online" for a connection that is up.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"

namespace dezor {

// The name of a RAS connection state (0 to 24, 4096 to 4100, 8192, 8193);
// nothing for any other number, which is an error number.
std::optional<Text> RasStateName(std::uint32_t state);

}  // namespace dezor
