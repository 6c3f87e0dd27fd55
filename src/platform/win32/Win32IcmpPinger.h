#pragma once
// The pinger on Windows: IcmpSendEcho2 through an ICMP handle opened for the call
// (IcmpCreateFile) and closed after it, after resolving the host to its first IPv4
// address (GetAddrInfoW). The reply's RoundTripTime is reported as it comes.
#include "core/ports/PingerPort.h"

namespace dezor::win32 {

class Win32IcmpPinger : public PingerPort {
 public:
  EchoResult Echo(TextView host, const EchoSettings& settings) override;
};

}  // namespace dezor::win32
