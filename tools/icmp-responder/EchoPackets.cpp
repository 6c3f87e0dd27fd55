/*
 * Recognises an ICMP echo request in a raw IPv4 packet and turns a copy of it into the reply.
 * MakeEchoReply checks no bounds, so it must be given only packets that ParseEchoRequest has
 * accepted. Multi-byte fields are read and written high byte first.
 */
#include "EchoPackets.h"

namespace icmp_responder {

namespace {

constexpr std::uint8_t kProtocolIcmp = 1;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

std::uint32_t Read32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

void Write16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 8);
  p[1] = static_cast<std::uint8_t>(value);
}

// The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes.
std::size_t HeaderLength(const std::vector<std::uint8_t>& packet) {
  return static_cast<std::size_t>(packet[0] & 0x0F) * 4;
}

}  // namespace

// Carries are folded back into the low 16 bits: 0xFFFF + 0x0002 = 0x10001 becomes 0x0002, inverted
// 0xFFFD. An odd last byte counts as the high half of a word.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += Read16(data + i);
  if (length % 2) sum += std::uint32_t{data[length - 1]} << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

std::optional<EchoRequestInfo> ParseEchoRequest(const std::vector<std::uint8_t>& packet) {
  if (packet.size() < 20 || (packet[0] >> 4) != 4) return std::nullopt;
  const std::size_t header = HeaderLength(packet);
  const std::size_t total = Read16(packet.data() + 2);
  // Bytes after the total length are tolerated; the 8 is the ICMP echo header.
  if (header < 20 || total > packet.size() || total < header + 8) return std::nullopt;
  if (packet[9] != kProtocolIcmp) return std::nullopt;
  // The mask covers the more-fragments bit and the offset but not don't-fragment, so 0x4000
  // passes.
  if ((Read16(packet.data() + 6) & 0x3FFF) != 0) return std::nullopt;  // a fragment
  if (packet[header] != kEchoRequest || packet[header + 1] != 0) return std::nullopt;
  return EchoRequestInfo{Read32(packet.data() + 12), Read32(packet.data() + 16)};
}

std::vector<std::uint8_t> MakeEchoReply(const std::vector<std::uint8_t>& request) {
  const std::size_t header = HeaderLength(request);
  const std::size_t total = Read16(request.data() + 2);
  // Copying only the total length drops trailing bytes; identifier, sequence number and payload
  // stay as sent, so the sender can match the reply.
  std::vector<std::uint8_t> reply(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(total));
  for (int i = 0; i < 4; ++i) std::swap(reply[12 + i], reply[16 + i]);
  reply[8] = 64;  // TTL
  // The checksum field is part of the summed range, so it must be zero while the sum is taken.
  Write16(reply.data() + 10, 0);
  Write16(reply.data() + 10, InternetChecksum(reply.data(), header));
  reply[header] = kEchoReply;
  Write16(reply.data() + header + 2, 0);
  Write16(reply.data() + header + 2, InternetChecksum(reply.data() + header, total - header));
  return reply;
}

}  // namespace icmp_responder
