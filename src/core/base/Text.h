#pragma once
// The client's text type. All texts of the core are UTF-16, as on Windows, so
// lengths and positions count UTF-16 code units and the character-for-character
// Chinese conversions keep a text's length. Conversions happen at the edges.
#include <string>
#include <string_view>

namespace dezor {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; nothing throws.
Text Utf8ToText(std::string_view utf8);
std::string TextToUtf8(TextView text);

// Each byte becomes one character of the same code (0..255): the form in which
// decoded Base64 and other byte data travel as text.
Text BytesToText(std::string_view bytes);

}  // namespace dezor
