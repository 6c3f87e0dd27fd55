/*
 * Walks through the page once, with p_ as the shared read position, and builds its title, its text
 * line by line, and its links. Run alternates between the text before the next "<", which AddText
 * decodes and collapses, and ReadMarkup, whose tag handlers end lines, add blanks, or open and
 * close links. While a link is open, line_ and linkText_ receive the same text in parallel,
 * because a link may run over several lines. Malformed markup does not stop the scan: a construct
 * that is never closed ends at a later ">" or at the end of the page.
 */
#include "core/pages/HtmlPageScanner.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/pages/HtmlEntities.h"
#include "core/pages/PageLinks.h"

namespace dezor {

namespace {

// The longest line lead a link keeps.
constexpr std::size_t kMaxLineLead = 40;

// Elements that start a new line where they begin and where they end.
constexpr std::array<TextView, 30> kBlockElements = {
    u"p",       u"div",    u"br",     u"li",     u"tr",      u"h1",     u"h2",     u"h3",
    u"h4",      u"h5",     u"h6",     u"ul",     u"ol",      u"dl",     u"dt",     u"dd",
    u"table",   u"hr",     u"pre",    u"blockquote", u"section", u"article", u"header",
    u"footer",  u"nav",    u"form",   u"center", u"address", u"caption", u"body"};

// Elements whose content is never text of the page.
constexpr std::array<TextView, 5> kHiddenElements = {u"script", u"style", u"template",
                                                     u"noframes", u"xml"};

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Blanks as HTML collapses them, and the no-break space (shown as a blank).
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\u00A0';
}

// The start of a line's text, at most kMaxLineLead units: never half of a
// surrogate pair, and no blank where the cut fell after one.
Text LineLead(const Text& line) {
  std::size_t end = std::min(line.size(), kMaxLineLead);
  // Reached with a cut only when the line is longer than the limit. If the 40th unit is the first
  // half of a pair, 39 units are kept.
  if (end < line.size() && line[end - 1] >= 0xD800 && line[end - 1] <= 0xDBFF) --end;
  while (end > 0 && line[end - 1] == u' ') --end;
  return line.substr(0, end);
}

template <std::size_t N>
bool IsOneOf(TextView name, const std::array<TextView, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Text with its blanks collapsed, built piece by piece.
class CollapsedText {
 public:
  // A blank is only noted, and written when the next visible character arrives. So the value never
  // starts or ends with one, and "a " followed by " b" in a second call gives "a b". Control
  // characters count as blanks.
  void Append(TextView text) {
    for (const char16_t c : text) {
      if (IsBlank(c) || c < u' ') {
        blankPending_ = true;
        continue;
      }
      if (blankPending_ && !text_.empty()) text_.push_back(u' ');
      blankPending_ = false;
      text_.push_back(c);
    }
  }
  void AddBlank() { blankPending_ = true; }
  void Clear() {
    text_.clear();
    blankPending_ = false;
  }
  const Text& Value() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  Text text_;
  bool blankPending_ = false;
};

class Scanner {
 public:
  // Both arguments are kept as views, so the caller's text has to stay alive until Run returns.
  Scanner(TextView html, TextView pageAddress) : html_(html), pageAddress_(pageAddress) {}

  ScannedPage Run() {
    while (p_ < html_.size()) {
      const std::size_t lt = html_.find(u'<', p_);
      if (lt == TextView::npos) {
        AddText(html_.substr(p_));
        break;
      }
      AddText(html_.substr(p_, lt - p_));
      p_ = lt;
      ReadMarkup();
    }
    // A link without its end tag and a last line that no block element ended are still pending
    // here. The page is moved out afterwards, so a Scanner serves for one run.
    CloseLink();
    EndLine();
    return std::move(page_);
  }

 private:
  // At a "<": a comment, a declaration, a tag, or a "<" that is only text.
  void ReadMarkup() {
    const TextView rest = html_.substr(p_);
    // Tested before the general "<!" case, because a comment may contain ">" and ends only at
    // "-->".
    if (rest.starts_with(u"<!--")) {
      const std::size_t end = html_.find(u"-->", p_ + 4);
      p_ = end == TextView::npos ? html_.size() : end + 3;
    } else if (rest.starts_with(u"<!") || rest.starts_with(u"<?")) {
      SkipPast(u'>');
    } else if (rest.size() > 2 && rest[1] == u'/' && IsAsciiLetter(rest[2])) {
      p_ += 2;
      const Text name = ReadName();
      SkipPast(u'>');
      EndTag(name);
    } else if (rest.size() > 1 && IsAsciiLetter(rest[1])) {
      ++p_;
      StartTag();
    } else {
      // No letter follows, as in "1 < 2", so the sign is text. Stepping over it keeps Run from
      // finding the same "<" again.
      AddText(u"<");
      ++p_;
    }
  }

  void StartTag() {
    const Text name = ReadName();
    std::optional<Text> href;
    // Attributes up to ">"; a quoted value that is never closed ends at the
    // next ">".
    while (p_ < html_.size() && html_[p_] != u'>') {
      const char16_t c = html_[p_];
      // Skipping "/" makes "<br/>" the same as "<br>".
      if (IsBlank(c) || c == u'/' || c < u' ') {
        ++p_;
        continue;
      }
      const Text attribute = ReadAttributeName();
      if (attribute.empty()) {
        // ReadAttributeName consumed nothing, so without this step the loop would never end.
        ++p_;  // a stray "=" or quote
        continue;
      }
      SkipBlanks();
      Text value;
      if (p_ < html_.size() && html_[p_] == u'=') {
        ++p_;
        SkipBlanks();
        value = ReadAttributeValue();
      }
      // The first href counts and later ones are ignored. An href without a value gives an empty
      // address, which is still passed to OpenLink.
      if (attribute == u"href" && !href) href = DecodeHtmlEntities(value);
    }
    if (p_ < html_.size()) ++p_;  // ">"

    if (IsOneOf(name, kHiddenElements)) {
      // The content is passed over unparsed, since a "<" in a script would otherwise be read as
      // the start of a tag.
      SkipRawText(name);
    } else if (name == u"title") {
      ReadTitle();
    } else if (name == u"a") {
      // Links do not nest: a new "a" ends the open one, even when it has no usable href itself.
      CloseLink();
      if (href) OpenLink(*href);
    } else if (name == u"td" || name == u"th" || name == u"img") {
      // Cells of a row stay on one line with a blank between them: "<td>a</td><td>b</td>" gives "a
      // b".
      Separate();
    } else if (IsOneOf(name, kBlockElements)) {
      EndLine();
    }
  }

  void EndTag(const Text& name) {
    if (name == u"a") {
      CloseLink();
    } else if (name == u"td" || name == u"th") {
      Separate();
    } else if (IsOneOf(name, kBlockElements)) {
      EndLine();
    }
  }

  // Lower-cased, so that the comparisons with the lower-case element names work. As "-" and ":"
  // belong to the name, "p:x" is not taken for "p".
  Text ReadName() {
    Text name;
    while (p_ < html_.size()) {
      const char16_t c = html_[p_];
      if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u':') break;
      name.push_back(AsciiLower(c));
      ++p_;
    }
    return name;
  }

  Text ReadAttributeName() {
    Text name;
    while (p_ < html_.size()) {
      const char16_t c = html_[p_];
      if (IsBlank(c) || c < u' ' || c == u'=' || c == u'>' || c == u'/' || c == u'"' ||
          c == u'\'') {
        break;
      }
      name.push_back(AsciiLower(c));
      ++p_;
    }
    return name;
  }

  Text ReadAttributeValue() {
    if (p_ >= html_.size()) return {};
    const char16_t quote = html_[p_];
    if (quote == u'"' || quote == u'\'') {
      const std::size_t start = p_ + 1;
      std::size_t end = html_.find(quote, start);
      if (end == TextView::npos) {
        // Never closed: the value ends with the tag.
        end = html_.find(u'>', start);
        if (end == TextView::npos) end = html_.size();
        // p_ stays on the ">", which then ends the attribute loop of StartTag as well.
        p_ = end;
      } else {
        p_ = end + 1;
      }
      return Text(html_.substr(start, end - start));
    }
    // Without quotes a "/" is part of the value, so href=/a/b is read whole.
    const std::size_t start = p_;
    while (p_ < html_.size() && !IsBlank(html_[p_]) && html_[p_] != u'>') ++p_;
    return Text(html_.substr(start, p_ - start));
  }

  void SkipBlanks() {
    while (p_ < html_.size() && IsBlank(html_[p_])) ++p_;
  }

  void SkipPast(char16_t c) {
    const std::size_t end = html_.find(c, p_);
    p_ = end == TextView::npos ? html_.size() : end + 1;
  }

  // The position of "</name" (letter case ignored) from p_, or the end.
  std::size_t FindEndTag(TextView name) const {
    for (std::size_t at = html_.find(u"</", p_); at != TextView::npos;
         at = html_.find(u"</", at + 2)) {
      // Later matches have even less room before the end of the page, so the search can stop.
      if (at + 2 + name.size() > html_.size()) break;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i) {
        // Only the page's side is lower-cased; name has to be in lower case already.
        same = AsciiLower(html_[at + 2 + i]) == name[i];
      }
      if (same) return at;
    }
    return html_.size();
  }

  void SkipRawText(TextView name) {
    p_ = FindEndTag(name);
    SkipPast(u'>');
  }

  void ReadTitle() {
    const std::size_t end = FindEndTag(u"title");
    // The first title wins, even an empty one. The content of later ones is skipped and does not
    // reach the page's text.
    if (!titleSeen_) {
      CollapsedText title;
      title.Append(DecodeHtmlEntities(html_.substr(p_, end - p_)));
      page_.title = title.Value();
      titleSeen_ = true;
    }
    p_ = end;
    SkipPast(u'>');
  }

  void AddText(TextView raw) {
    if (raw.empty()) return;
    // Decoding comes after the split at "<", so "&lt;b&gt;" stays text, and before the collapsing,
    // so "&nbsp;" counts as a blank.
    const Text text = DecodeHtmlEntities(raw);
    line_.Append(text);
    if (link_) linkText_.Append(text);
  }

  // A table cell or an image between texts.
  void Separate() {
    line_.AddBlank();
    if (link_) linkText_.AddBlank();
  }

  // An empty line adds nothing, so nested blocks such as "<div><p>a</p></div>" leave no blank
  // lines in the text. An open link continues on the next line with a blank in place of the break.
  void EndLine() {
    if (!line_.Empty()) {
      if (!page_.text.empty()) page_.text.push_back(u'\n');
      page_.text += line_.Value();
    }
    line_.Clear();
    lineHasLink_ = false;
    if (link_) linkText_.AddBlank();
  }

  void OpenLink(const Text& href) {
    const std::optional<Text> address = ResolvePageLink(pageAddress_, href);
    // Without a link set, the words between the tags still go to the line as plain text. StartTag
    // closes the previous link first, so the size tested here includes it and the limit holds.
    if (!address || page_.links.size() >= kMaxPageLinks) return;
    PageLink link;
    link.address = *address;
    // Taken at the first link of a line and shared by the later ones: in "Docs: one two" with both
    // words linked, each gets "Docs:", not "Docs: one" for the second.
    if (!lineHasLink_) lineLead_ = LineLead(line_.Value());
    lineHasLink_ = true;
    link.lineLead = lineLead_;
    link_ = std::move(link);
    linkText_.Clear();
  }

  // Does nothing when no link is open, so Run, StartTag and EndTag call it without checking. A
  // link around an image alone is kept with an empty text.
  void CloseLink() {
    if (!link_) return;
    link_->text = linkText_.Value();
    page_.links.push_back(std::move(*link_));
    link_.reset();
  }

  TextView html_;
  TextView pageAddress_;
  std::size_t p_ = 0;
  ScannedPage page_;
  CollapsedText line_;
  bool titleSeen_ = false;
  bool lineHasLink_ = false;
  Text lineLead_;
  std::optional<PageLink> link_;
  CollapsedText linkText_;
};

}  // namespace

ScannedPage ScanHtmlPage(TextView html, TextView pageAddress) {
  return Scanner(html, pageAddress).Run();
}

}  // namespace dezor
