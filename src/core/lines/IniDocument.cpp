#include "core/lines/IniDocument.h"

#include "core/lines/CaseFold.h"

namespace dezor {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

TextView Trim(TextView text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next line of `rest` (without its line end); `rest` moves past the line end.
TextView NextLine(TextView& rest) {
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') ++end;
  const TextView line = rest.substr(0, end);
  if (end < rest.size()) {
    const bool crlf = rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n';
    end += crlf ? 2 : 1;
  }
  rest.remove_prefix(end);
  return line;
}

}  // namespace

IniDocument::IniDocument(TextView text) {
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  Section* current = nullptr;
  while (!text.empty()) {
    const TextView line = Trim(NextLine(text));
    if (line.empty() || line.front() == u';') continue;
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      sections_.push_back(Section{Text(Trim(line.substr(1, line.size() - 2))), {}});
      current = &sections_.back();
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (current == nullptr || equals == TextView::npos) continue;
    current->entries.push_back(
        Entry{Text(Trim(line.substr(0, equals))), Text(Trim(line.substr(equals + 1)))});
  }
}

std::vector<Text> IniDocument::SectionNames() const {
  std::vector<Text> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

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

Text IniDocument::Value(TextView section, TextView name) const {
  if (const Section* found = FindSection(section)) {
    for (const Entry& entry : found->entries) {
      if (EqualsIgnoringCase(entry.name, name)) return entry.value;
    }
  }
  return Text();
}

}  // namespace dezor
