#pragma once
// The client's own Base64 decoder for the encoded fields of server answers.
#include "core/base/Text.h"

namespace dezor {

// Decodes standard Base64 (A-Z, a-z, 0-9, "+", "/") into a text of one character per
// byte (codes 0..255), without any character-set decoding.
// - Up to two trailing "=" are dropped, so padding is optional.
// - A tail of 2 (3) characters after the last group of four gives 1 (2) more bytes; a
//   tail of 1 character is ignored.
// - A character outside the alphabet counts as position -1 and yields whatever bytes
//   the formulas give for it (callers never rely on such input); nothing is read
//   outside the input.
Text Base64DecodeText(TextView text);

}  // namespace dezor
