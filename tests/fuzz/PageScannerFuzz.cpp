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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text input = fuzz::FuzzText(fuzz::Bytes(data, size));

  CheckPage(ScanHtmlPage(input, kPageAddress), fuzz::IsWellFormed(input));

  // A reference never grows, and text without "&" comes back unchanged.
  const Text decoded = DecodeHtmlEntities(input);
  FUZZ_ASSERT(decoded.size() <= input.size());
  if (input.find(u'&') == Text::npos) FUZZ_ASSERT(decoded == input);

  // The first line as a link on the page, and as a page with the rest as its link.
  const std::size_t newline = input.find(u'\n');
  const TextView first = TextView(input).substr(0, newline);
  const TextView rest = newline == Text::npos ? TextView() : TextView(input).substr(newline + 1);
  CheckLink(kPageAddress, first);
  CheckLink(first, rest.substr(0, rest.find(u'\n')));
  return 0;
}
