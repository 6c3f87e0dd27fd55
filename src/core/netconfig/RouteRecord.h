#pragma once
// One IPv4 route as the client keeps it (texts, as read from and written to the
// route table), and the fixed-size route lists of the main window.
#include <cstddef>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

struct Tmyrouter {
  Text destionation;
  Text mask;
  Text gateway;
};

using Tmyrouters = std::vector<Tmyrouter>;

// Every route list holds this many slots once the main window exists.
inline constexpr std::size_t kRouteListSlots = 20000;

}  // namespace dezor
