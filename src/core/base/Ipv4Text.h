#pragma once
// IPv4 addresses as dotted-quad text and as the 32-bit values IP Helper keeps:
// network byte order, the first number of the text in the lowest-addressed
// byte (the lowest 8 bits of the value on a little-endian machine).
#include <cstdint>
#include <optional>

#include "core/base/Text.h"

namespace dezor {

// "a.b.c.d" with four decimal numbers of 0 to 255 (at most three digits each)
// and nothing else; std::nullopt for any other text, the empty text included.
std::optional<std::uint32_t> ParseIpv4(TextView dotted);

// The dotted quad of an address in network byte order ("192.168.1.1").
Text FormatIpv4(std::uint32_t address);

// The address as a number whose order is the order of its dotted text
// (first number most significant), for sorting and subnet arithmetic.
constexpr std::uint32_t HostOrder(std::uint32_t address) {
  return ((address & 0xFFu) << 24) | ((address & 0xFF00u) << 8) | ((address >> 8) & 0xFF00u) |
         (address >> 24);
}

// A mask whose set bits are all leading (255.255.255.0, 0.0.0.0, ...).
bool IsContiguousMask(std::uint32_t mask);

}  // namespace dezor
