// The page view's reading of web pages without an HTML engine: the tag
// scanner over a whole page, character references, and the resolution of a
// link against a page's address.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/pages/HtmlEntities.h"
#include "core/pages/HtmlPageScanner.h"
#include "core/pages/PageLinks.h"

namespace {

using namespace dezor;

constexpr TextView kPageAddress =
    u"http://127.0.0.1:8000/sysadmin/gameapi/gamelistzelvo21.php?x=1#top";

bool IsShownBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\u00A0';
}

// Collapsed text: no control characters, no doubled or edge blanks.
void CheckCollapsed(TextView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    FUZZ_ASSERT(text[i] >= u' ' && !(IsShownBlank(text[i]) && text[i] != u' '));
    if (text[i] == u' ') FUZZ_ASSERT(i > 0 && i + 1 < text.size() && text[i + 1] != u' ');
  }
}

// What the page view shows is collapsed text, in lines, none empty; of a
// page without broken surrogate pairs, none has one.
void CheckPage(const ScannedPage& page, bool wellFormed) {
  CheckCollapsed(page.title);
  std::size_t start = 0;
  while (start <= page.text.size() && !page.text.empty()) {
    const std::size_t end = std::min(page.text.find(u'\n', start), page.text.size());
    FUZZ_ASSERT(end > start);
    CheckCollapsed(TextView(page.text).substr(start, end - start));
    start = end + 1;
  }
  FUZZ_ASSERT(page.links.size() <= kMaxPageLinks);
  for (const PageLink& link : page.links) {
    FUZZ_ASSERT(IsHttpAddress(link.address));
    CheckCollapsed(link.text);
    CheckCollapsed(link.lineLead);
    if (wellFormed) FUZZ_ASSERT(fuzz::IsWellFormed(link.text) && fuzz::IsWellFormed(link.lineLead));
  }
  if (wellFormed) FUZZ_ASSERT(fuzz::IsWellFormed(page.title) && fuzz::IsWellFormed(page.text));
}

void CheckLink(TextView pageAddress, TextView href) {
  const std::optional<Text> resolved = ResolvePageLink(pageAddress, href);
  if (!resolved) return;
  FUZZ_ASSERT(IsHttpAddress(*resolved));
  // The fragment is kept as written: a fragment-only link keeps the page's
  // address before it.
  if (!href.empty() && href.front() == u'#') {
    FUZZ_ASSERT(resolved->starts_with(WithoutFragment(pageAddress)));
  }
  // A link without scheme and host stays on the page's site, and the path it
  // leads to has no "." or ".." segment left. Browsers read a link without
  // its tabs and line breaks and without blanks or control characters at its
  // ends.
  Text reference;
  for (const char16_t c : href) {
    if (c != u'\t' && c != u'\n' && c != u'\r') reference.push_back(c);
  }
  std::size_t first = 0;
  while (first < reference.size() && reference[first] <= u' ') ++first;
  reference.erase(0, first);
  const std::size_t hostStart = pageAddress.find(u"//");
  const bool relative = !reference.starts_with(u"//") && reference.find(u':') == Text::npos;
  if (!relative || hostStart == TextView::npos) return;
  const TextView origin = pageAddress.substr(0, pageAddress.find_first_of(u"/?#", hostStart + 2));
  FUZZ_ASSERT(resolved->starts_with(origin));
  const TextView path = TextView(*resolved).substr(origin.size());
  const TextView segments = path.substr(0, path.find_first_of(u"?#"));
  FUZZ_ASSERT(segments.find(u"/./") == TextView::npos && segments.find(u"/../") == TextView::npos);
  FUZZ_ASSERT(!segments.ends_with(u"/.") && !segments.ends_with(u"/.."));
}

// The characters markup gives meaning, written as references.
Text Escaped(TextView text) {
  Text out;
  for (const char16_t c : text) {
    if (c == u'&') {
      out += u"&amp;";
    } else if (c == u'<') {
      out += u"&lt;";
    } else if (c == u'"') {
      out += u"&quot;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text input = fuzz::FuzzText(fuzz::Bytes(data, size));

  CheckPage(ScanHtmlPage(input, kPageAddress), fuzz::IsWellFormed(input));

  // A reference never grows, and text without "&" comes back unchanged.
  const Text decoded = DecodeHtmlEntities(input);
  FUZZ_ASSERT(decoded.size() <= input.size());
  if (input.find(u'&') == Text::npos) FUZZ_ASSERT(decoded == input);
  FUZZ_ASSERT(DecodeHtmlEntities(Escaped(input)) == input);

  // The first line as a link on the page, and as a page with the rest as its link.
  const std::size_t newline = input.find(u'\n');
  const TextView first = TextView(input).substr(0, newline);
  const TextView rest = newline == Text::npos ? TextView() : TextView(input).substr(newline + 1);
  CheckLink(kPageAddress, first);
  CheckLink(first, rest.substr(0, rest.find(u'\n')));
  return 0;
}
