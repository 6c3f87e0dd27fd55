#pragma once
// Whether two boot times (SystemFactsPort::BootTime) name the same boot of
// the machine. Each is the clock less the time since the boot, so reads in
// one boot differ by the rounding of both, and by any setting of the clock in
// between; a restart moves the boot time on by at least the time the machine
// was up. The tolerance errs towards "the same boot": taking a restart for
// the same boot only puts back routes Windows has put back itself and removes
// routes it has already dropped, while the reverse would leave the machine's
// deleted routes missing. An unknown boot time (0) counts as the same boot.
#include <cstdint>

namespace dezor {

inline constexpr std::uint64_t kSameBootToleranceSeconds = 120;

inline bool SameBoot(std::uint64_t recorded, std::uint64_t now) {
  if (recorded == 0 || now == 0) return true;
  const std::uint64_t apart = recorded > now ? recorded - now : now - recorded;
  return apart <= kSameBootToleranceSeconds;
}

}  // namespace dezor
