#pragma once
// Decoding of byte texts in a Windows ANSI code page on Linux, through iconv.
#include <string>
#include <string_view>

#include "core/base/Text.h"

namespace dezor::native {

// `bytes` decoded from `codePage` (an iconv name such as "CP936"). A byte that
// does not start a valid character, and a character cut off at the end, become
// U+FFFD and decoding goes on after that byte. When iconv does not know the
// code page, each byte becomes the character of the same code.
Text DecodeCodePage(std::string_view bytes, const std::string& codePage);

}  // namespace dezor::native
