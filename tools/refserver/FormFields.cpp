/*
 * Decodes form and query text into UTF-8 name/value pairs. ParseUrlEncoded cuts the raw text
 * first, then passes each part through PercentDecode and BytesToUtf8; FieldValue searches the
 * resulting list.
 */
#include "refserver/FormFields.h"

#include "refserver/Gbk.h"

namespace dezor::refserver {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both hex digits must lie inside the text; a "%" too near the end, or one followed by other
    // characters, is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

std::string BytesToUtf8(std::string_view bytes) {
  // UTF-8 is tried first because many UTF-8 sequences are also valid GBK byte pairs and would
  // decode to the wrong characters.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  if (auto decoded = GbkToUtf8(bytes)) return *decoded;
  std::string latin;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      latin.push_back(c);
    } else {
      // Codes 0x80 to 0xFF take two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
      latin.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      latin.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return latin;
}

FormFieldList ParseUrlEncoded(std::string_view encoded) {
  FormFieldList fields;
  std::size_t start = 0;
  while (start <= encoded.size()) {
    std::size_t end = encoded.find('&', start);
    if (end == std::string_view::npos) end = encoded.size();
    const std::string_view piece = encoded.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      const std::string_view name = piece.substr(0, equals);
      const std::string_view value =
          equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
      // Decoding comes after splitting, so an escaped "%26" or "%3D" stays part of the name or
      // value: "a=1%262" gives "a" with "1&2".
      fields.push_back(
          {BytesToUtf8(PercentDecode(name, true)), BytesToUtf8(PercentDecode(value, true))});
    }
    start = end + 1;
  }
  return fields;
}

// The result does not tell an absent field from one sent empty.
std::string FieldValue(const FormFieldList& fields, std::string_view name) {
  for (const FormField& field : fields) {
    if (field.name == name) return field.value;
  }
  return {};
}

}  // namespace dezor::refserver
