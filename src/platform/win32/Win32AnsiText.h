#pragma once
// Texts across the ANSI interfaces of Windows, in the system code page (CP_ACP).
#include <cstddef>
#include <optional>
#include <string>

#include "core/base/Text.h"

namespace dezor::win32 {

// The text in the system code page, or nothing when a character has no exact
// form there. No best-fit mapping: a look-alike character never stands in for
// another, so a name or address cannot turn into a different one on the way.
std::optional<std::string> TextToAnsi(TextView text);

// Copies the text into a fixed-size field of an ANSI structure with its
// terminating zero; false (and the field left empty) when the text has no exact
// form in the code page or does not fit.
bool CopyToAnsiField(TextView text, char* field, std::size_t fieldSize);

// The text of a zero-terminated ANSI field of at most `fieldSize` bytes; a
// field without a terminating zero is read up to its end.
Text AnsiFieldToText(const char* field, std::size_t fieldSize);

template <std::size_t N>
bool CopyToAnsiField(TextView text, char (&field)[N]) {
  return CopyToAnsiField(text, field, N);
}

template <std::size_t N>
Text AnsiFieldToText(const char (&field)[N]) {
  return AnsiFieldToText(field, N);
}

}  // namespace dezor::win32
