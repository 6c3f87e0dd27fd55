// The Windows pinger under Wine against the ICMP responder (see IcmpDelayChecks.h).
#include "integration/icmp/IcmpDelayChecks.h"
#include "platform/win32/Win32IcmpPinger.h"

namespace dezor {

std::unique_ptr<PingerPort> MakePingerUnderTest() {
  return std::make_unique<win32::Win32IcmpPinger>();
}

}  // namespace dezor
