#pragma once
// IPv4 ICMP echo packets as they cross a TUN device (no packet information
// header): recognising a request and turning it into its reply.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace icmp_responder {

// An IPv4 address in host byte order.
using Address = std::uint32_t;

struct EchoRequestInfo {
  Address source = 0;
  Address destination = 0;
};

// The addresses of an IPv4 ICMP echo request with valid header lengths; nothing for
// any other packet.
std::optional<EchoRequestInfo> ParseEchoRequest(const std::vector<std::uint8_t>& packet);

// The reply to a request that ParseEchoRequest accepted: addresses swapped, type 0,
// a fresh TTL and both checksums recomputed; identifier, sequence and data kept.
std::vector<std::uint8_t> MakeEchoReply(const std::vector<std::uint8_t>& request);

// The Internet checksum of `length` bytes.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t length);

}  // namespace icmp_responder
