/*
 * Copies the text from left to right and replaces each reference it can decode. DecodeHtmlEntities
 * finds where a candidate ends, then looks its name up in the table, letter case included, or
 * hands its number to NumericReference. What has been written is not scanned again, so "&amp;lt;"
 * becomes "&lt;" and not "<".
 */
#include "core/pages/HtmlEntities.h"

#include <cstdint>

namespace dezor {

namespace {

// The replacement is a single UTF-16 unit, so a character above U+FFFF does not fit in this table.
struct NamedEntity {
  TextView name;
  char16_t character;
};

// The names pages of this kind use; anything else is left as written.
constexpr NamedEntity kNamedEntities[] = {
    {u"amp", u'&'},       {u"lt", u'<'},        {u"gt", u'>'},       {u"quot", u'"'},
    {u"apos", u'\''},     {u"nbsp", u'\u00A0'}, {u"copy", u'\u00A9'}, {u"reg", u'\u00AE'},
    {u"trade", u'\u2122'}, {u"middot", u'\u00B7'}, {u"bull", u'\u2022'}, {u"hellip", u'\u2026'},
    {u"mdash", u'\u2014'}, {u"ndash", u'\u2013'}, {u"laquo", u'\u00AB'}, {u"raquo", u'\u00BB'},
    {u"ldquo", u'\u201C'}, {u"rdquo", u'\u201D'}, {u"lsquo", u'\u2018'}, {u"rsquo", u'\u2019'},
    {u"times", u'\u00D7'}, {u"yen", u'\u00A5'},   {u"deg", u'\u00B0'},
};

// A name or number longer than this is not a reference.
constexpr std::size_t kLongestReference = 10;

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int DigitValue(char16_t c, int base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base == 16 && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Above U+FFFF a surrogate pair is written: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and
// 0xDE00.
void AppendCodePoint(Text& out, std::uint32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// "#20013" or "#x4E2D" (without "&" and ";"): the code point, or 0 when the
// number is malformed or names no character a page may show.
std::uint32_t NumericReference(TextView body) {
  int base = 10;
  body.remove_prefix(1);  // "#"
  if (!body.empty() && (body.front() == u'x' || body.front() == u'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return 0;
  std::uint32_t code = 0;
  for (const char16_t c : body) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return 0;
    code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    // Checked after each digit, so the next multiplication by 10 or 16 cannot overflow 32 bits,
    // however many digits follow.
    if (code > 0x10FFFF) return 0;
  }
  if (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;  // half a surrogate pair
  return code;
}

}  // namespace

Text DecodeHtmlEntities(TextView text) {
  Text out;
  out.reserve(text.size());
  std::size_t p = 0;
  while (p < text.size()) {
    const char16_t c = text[p];
    if (c != u'&') {
      out.push_back(c);
      ++p;
      continue;
    }
    std::size_t end = p + 1;
    // "#" is accepted only directly after "&". The length bound stops the search early when a long
    // word follows a stray "&".
    while (end < text.size() && end - p <= kLongestReference + 1 &&
           (IsAsciiLetterOrDigit(text[end]) || (end == p + 1 && text[end] == u'#'))) {
      ++end;
    }
    bool decoded = false;
    // A body of at least one character is required, so front() below is valid and "&;" stays as
    // written.
    if (end < text.size() && text[end] == u';' && end > p + 1) {
      const TextView body = text.substr(p + 1, end - p - 1);
      if (body.front() == u'#') {
        if (const std::uint32_t code = NumericReference(body)) {
          AppendCodePoint(out, code);
          decoded = true;
        }
      } else {
        for (const NamedEntity& entity : kNamedEntities) {
          if (entity.name == body) {
            out.push_back(entity.character);
            decoded = true;
            break;
          }
        }
      }
    }
    if (decoded) {
      p = end + 1;
    } else {
      // Only the "&" is copied; what follows is scanned afresh, so "&x&lt;" still gives "&x<".
      out.push_back(u'&');
      ++p;
    }
  }
  return out;
}

}  // namespace dezor
