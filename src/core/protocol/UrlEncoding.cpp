/*
 * Converts a text to UTF-8 and escapes it byte by byte, by one of two rules. FormUrlEncode treats
 * its input as a single name or value and escapes delimiters too, while UrlFromText takes a whole
 * address and leaves them working. Values therefore have to be encoded before they are joined into
 * a form body, not after.
 */
#include "core/protocol/UrlEncoding.h"

namespace dezor {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendPercentByte(std::string& out, unsigned char byte) {
  out.push_back('%');
  // The high four bits pick the first digit and the low four the second: 0xE9 gives "%E9".
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

bool IsAsciiAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Characters that never appear raw in an HTTP request target.
bool MustEscapeInUrl(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|':
    case '}':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string FormUrlEncode(TextView text) {
  const std::string utf8 = TextToUtf8(text);
  std::string out;
  // Enough for the worst case, in which each byte becomes three characters.
  out.reserve(utf8.size() * 3);
  for (char ch : utf8) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the range checks.
    const auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      // A literal "+" ends up here as "%2B", so it cannot be mistaken for an encoded space.
      AppendPercentByte(out, c);
    }
  }
  return out;
}

std::string UrlFromText(TextView url) {
  const std::string utf8 = TextToUtf8(url);
  std::string out;
  out.reserve(utf8.size());
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // '%' is not among the escaped characters, so an existing "%20" does not turn into "%2520".
    if (MustEscapeInUrl(c)) {
      AppendPercentByte(out, c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace dezor
