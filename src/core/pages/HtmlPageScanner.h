#pragma once
// What the page view shows of an HTML page where no HTML engine renders it:
// its title, its text and its links. A tolerant scanner, not a parser: it
// never fails, whatever the input (unclosed tags, comments or quotes, stray
// "<" and "&"), and it runs in one pass over the text.
//
// - The title is the text of the first <title> element.
// - The text is what the page's elements say, without the contents of
//   <script>, <style>, <title>, <head>-only elements and comments; character
//   references are decoded; blanks and line breaks collapse into single
//   blanks; block elements (paragraphs, list items, table rows, headings,
//   <br>, ...) start a new line. Lines are separated by "\n" and carry no
//   blanks at their ends; there are no empty lines.
// - The links are the <a href> elements whose address resolves to a web page
//   (core/pages/PageLinks.h), in page order, at most kMaxPageLinks of them.
#include <cstddef>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

inline constexpr std::size_t kMaxPageLinks = 1000;

struct PageLink {
  Text text;     // the link's own text, collapsed; may be empty
  Text address;  // resolved against the page's address
  // The text its line starts with before the line's first link (the game in a
  // row of a game table, for example); empty when the line starts with a link.
  Text lineLead;
};

struct ScannedPage {
  Text title;
  Text text;
  std::vector<PageLink> links;
};

// `pageAddress` is the address the page was read from, for relative links.
ScannedPage ScanHtmlPage(TextView html, TextView pageAddress);

}  // namespace dezor
