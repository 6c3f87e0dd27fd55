#pragma once
// MD5 digests as the control server expects them (account and check digests).
#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/Text.h"

namespace dezor {

// The 16-byte MD5 digest of a byte string (RFC 1321).
std::array<std::uint8_t, 16> Md5Digest(std::string_view bytes);

// MD5 of the UTF-8 bytes of `text`, as 32 lowercase hexadecimal digits.
Text Md5Hex(TextView text);

}  // namespace dezor
