#pragma once
// IPv4 addresses between dotted-quad text and the 32-bit value IP Helper
// keeps: network byte order, the first number in the lowest-addressed byte
// (the lowest 8 bits of the value).
#include <cstdint>
#include <optional>

#include "core/text/Text.h"

namespace dezor {

// "a.b.c.d" with four decimal numbers 0..255; std::nullopt for anything else
// (blanks, missing or extra parts, leading signs, numbers out of range).
std::optional<std::uint32_t> Ipv4FromText(TextView text);

// The dotted quad of `address`, "192.168.1.1".
Text Ipv4ToText(std::uint32_t address);

}  // namespace dezor
