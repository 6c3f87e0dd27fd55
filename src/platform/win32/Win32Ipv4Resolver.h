#pragma once
// Host lookup for the Windows adapters: the first IPv4 address of a host name or
// dotted address (GetAddrInfoW, IPv4 only). The sockets layer is started for the
// lookup and shut down again, so callers need no set-up of their own.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"

namespace dezor::win32 {

// The address in network byte order (as in_addr/IPAddr hold it); nothing when the
// name is empty, holds a NUL character or does not resolve to an IPv4 address.
std::optional<std::uint32_t> ResolveFirstIPv4(TextView host);

// The same address as dotted text ("%d.%d.%d.%d").
std::optional<Text> ResolveFirstIPv4Text(TextView host);

}  // namespace dezor::win32
