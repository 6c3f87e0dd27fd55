/*
 * Turns INI text into sections of entries in a single pass, line by line, and answers lookups by
 * scanning those sections in order. Parsing keeps a pointer to the section being filled, and each
 * entry line goes to it. Lookups build no index, so their cost grows with the document, and they
 * see only the first of several sections with the same name.
 */
#include "core/lines/IniDocument.h"

#include "core/base/TextTrim.h"
#include "core/lines/CaseFold.h"

namespace dezor {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

TextView TrimBlanks(TextView text) { return TrimView(text, IsBlank); }

// The next line of `rest` (without its line end); `rest` moves past the line end.
TextView NextLine(TextView& rest) {
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') ++end;
  const TextView line = rest.substr(0, end);
  if (end < rest.size()) {
    // CR LF must count as one line end; taken as two, it would add an empty line and shift every
    // later line number.
    const bool crlf = rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n';
    end += crlf ? 2 : 1;
  }
  rest.remove_prefix(end);
  return line;
}

}  // namespace

// The default syntax is not strict, so no error can arise and only the document is kept.
IniDocument::IniDocument(TextView text) : IniDocument(Parse(text, IniSyntax{}).document) {}

IniParse IniDocument::Parse(TextView text, const IniSyntax& syntax) {
  IniParse parse;
  std::vector<Section>& sections = parse.document.sections_;
  // Returns a copy of `parse`, so the sections read before the error go out with it.
  const auto fail = [&parse](std::size_t line, const char16_t* message) {
    parse.error = IniSyntaxError{line, message};
    return parse;
  };
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  Section* current = nullptr;
  std::size_t number = 0;
  while (!text.empty()) {
    const TextView line = TrimBlanks(NextLine(text));
    ++number;
    if (line.empty() || line.front() == u';') continue;
    if (syntax.hashComments && line.front() == u'#') continue;
    const bool bracketed = line.size() >= 2 && line.front() == u'[' && line.back() == u']';
    // Without strict rules "[a=1" falls through and becomes an entry named "[a".
    if (syntax.strict && line.front() == u'[' && !bracketed) {
      return fail(number, u"section header without \"]\"");
    }
    if (bracketed) {
      sections.push_back(Section{Text(TrimBlanks(line.substr(1, line.size() - 2))), {}, number});
      // Adding a section can move the others in memory, so the pointer is taken afresh after each
      // addition.
      current = &sections.back();
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (equals == TextView::npos) {
      if (syntax.strict) return fail(number, u"expected key = value");
      continue;
    }
    if (current == nullptr) {
      if (!syntax.leadingEntriesInUnnamedSection) continue;
      sections.push_back(Section{Text(), {}, number});
      current = &sections.back();
    }
    // "a=b=c" gives the name "a" and the value "b=c"; "=x" gives an entry with an empty name.
    current->entries.push_back(Entry{Text(TrimBlanks(line.substr(0, equals))),
                                     Text(TrimBlanks(line.substr(equals + 1))), number});
  }
  return parse;
}

std::vector<Text> IniDocument::SectionNames() const {
  std::vector<Text> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

// The result points into `sections_`, so it must not outlive the document.
const IniDocument::Section* IniDocument::FindSection(TextView name) const {
  for (const Section& section : sections_) {
    if (EqualsIgnoringCase(section.name, name)) return &section;
  }
  return nullptr;
}

std::vector<Text> IniDocument::EntryNames(TextView section) const {
  std::vector<Text> names;
  if (const Section* found = FindSection(section)) {
    names.reserve(found->entries.size());
    for (const Entry& entry : found->entries) names.push_back(entry.name);
  }
  return names;
}

// An entry present only in a later section of the same name is not found, and an empty value looks
// the same as a missing one.
Text IniDocument::Value(TextView section, TextView name) const {
  if (const Section* found = FindSection(section)) {
    for (const Entry& entry : found->entries) {
      if (EqualsIgnoringCase(entry.name, name)) return entry.value;
    }
  }
  return Text();
}

}  // namespace dezor
