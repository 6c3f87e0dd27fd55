// The Linux pinger against the ICMP responder (see IcmpDelayChecks.h).
#include "integration/icmp/IcmpDelayChecks.h"
#include "platform/native/IcmpSocketPinger.h"

namespace dezor {

std::unique_ptr<PingerPort> MakePingerUnderTest() {
  return std::make_unique<native::IcmpSocketPinger>();
}

}  // namespace dezor
