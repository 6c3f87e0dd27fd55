#pragma once
// A dotted IPv4 address written in a test, as the routing table holds it (0
// for a text that is none).
#include <cstdint>

#include "core/base/Ipv4Text.h"
#include "core/base/Text.h"

namespace dezor::test {

inline std::uint32_t Ip(TextView dotted) { return ParseIpv4(dotted).value_or(0); }

}  // namespace dezor::test
