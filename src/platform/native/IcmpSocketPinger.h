#pragma once
// The pinger on Linux, for tests and tools: an ICMP datagram socket
// (SOCK_DGRAM/IPPROTO_ICMP, allowed by net.ipv4.ping_group_range), or a raw
// socket where that is not allowed (needs CAP_NET_RAW). Each call opens its own
// socket, resolves the host (IPv4 only), sends one echo request with the
// settings' payload size and TTL and waits for the matching reply or an ICMP error
// until the time-out. Round-trip times are whole milliseconds, truncated.
#include "core/ports/PingerPort.h"

namespace dezor::native {

class IcmpSocketPinger : public PingerPort {
 public:
  EchoResult Echo(TextView host, const EchoSettings& settings) override;
};

}  // namespace dezor::native
