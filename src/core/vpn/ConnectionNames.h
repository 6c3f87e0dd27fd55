#pragma once
// The names a connection attempt is known by: its phonebook entry and the
// session's unique id, both formed from the local time the attempt began.
#include <random>

#include "core/base/LocalDateTime.h"
#include "core/base/Text.h"

namespace dezor {

// RasEntryInUse: month and day with two digits, hour, minute and second without
// leading zeros, milliseconds with at least two digits ("mmddhnszz").
Text RasEntryNameFor(const LocalDateTime& now);

// SessionUniqueId: the four-digit year before the entry-name pattern
// ("yyyymmddhnszz"), then eight decimal digits drawn at random.
Text SessionUniqueIdFor(const LocalDateTime& now, std::mt19937& random);

}  // namespace dezor
