#pragma once
// The texts the batch test writes into a row's `delay`.
#include <cstdint>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"

namespace dezor {

// A reply's round-trip time as shown: 0.9 times the milliseconds, truncated towards
// zero (100 ms shows as 90, 1 ms as 0). The tree never shows the raw time.
Text DelayFromRoundTrip(std::uint32_t roundTripMs);

// What a line that gave no reply (time-out, unreachable, unresolvable name, any
// error) shows: "禁ping" / "Unknown".
Text BatchFailureLabel(const Localizer& localizer);

}  // namespace dezor
