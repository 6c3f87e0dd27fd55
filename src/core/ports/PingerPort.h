#pragma once
// One ICMP echo request to an IPv4 host and its reply, as the operating system's
// ICMP facility performs it. Each call uses its own probe (handle or socket) and
// releases it before returning, so calls from several threads at once share
// nothing. A call blocks until the reply arrives or the time-out passes.
#include <cstdint>

#include "core/base/Text.h"

namespace dezor {

struct EchoSettings {
  std::uint16_t payloadBytes = 32;
  std::uint8_t timeToLive = 128;
  std::uint32_t timeoutMs = 1000;

  bool operator==(const EchoSettings&) const = default;
};

enum class EchoStatus {
  Reply,        // one echo reply came back from the host
  TimedOut,     // no reply within the time-out
  Unreachable,  // an ICMP error (host or network unreachable, TTL exceeded) came back
  Unresolved,   // the host name does not resolve to an IPv4 address (also an empty name)
  Failed,       // the request could not be sent
};

struct EchoResult {
  EchoStatus status = EchoStatus::Failed;
  std::uint32_t roundTripMs = 0;  // for a reply: milliseconds from request to reply
  std::uint32_t elapsedMs = 0;    // how long the call held its caller

  bool operator==(const EchoResult&) const = default;
};

class PingerPort {
 public:
  virtual ~PingerPort() = default;
  // `host` is a dotted IPv4 address or a host name, which is resolved first.
  virtual EchoResult Echo(TextView host, const EchoSettings& settings) = 0;
};

}  // namespace dezor
