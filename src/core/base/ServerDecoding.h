#pragma once
// Decoding of the obfuscated fields the control server sends: line addresses in the
// line catalogue and the dial password of the connection check. Both are layers of
// Base64 with the leading blocks of some layers swapped.
#include "core/base/Text.h"

namespace dezor {

// Three rounds: swap the two leading 5-character blocks and decode, then the same with
// 7-character blocks, then with 4-character blocks.
Text DecodeServerField(TextView text);

// Four plain decodes; swap the leading 6-character blocks and decode; swap the leading
// 5-character blocks and decode; drop 8 characters, swap the leading 6-character blocks
// and decode; swap the leading 3-character blocks and decode.
Text DecodeServerCredential(TextView text);

}  // namespace dezor
