#include "core/latency/DelayText.h"

#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

Text DelayFromRoundTrip(std::uint32_t roundTripMs) {
  // In integers: 0.9 as a double is not exact and would make some products fall a
  // hair below the whole number they should truncate to.
  const std::uint64_t shown = std::uint64_t{roundTripMs} * 9 / 10;
  return DecimalText(shown);
}

Text BatchFailureLabel(const Localizer& localizer) {
  return localizer.Localize(u"禁ping", u"Unknown");
}

}  // namespace dezor
