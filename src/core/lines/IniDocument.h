#pragma once
// The in-memory INI document of the line and route catalogues, kept as received and
// never written anywhere.
//
// Reading rules:
//   [name]          opens a section; the name is the trimmed text between the brackets
//   name = value    an entry of the current section, cut at the first "="; the name and
//                   the value are trimmed of surrounding blanks
//   ; comment       ignored, as are empty lines
// Lines end with CR LF, LF or CR; a leading byte-order mark is skipped. Entry lines
// before the first section and lines without "=" belong to no entry and are ignored.
// Sections and entries keep document order, repeated names included; names are matched
// without regard to letter case and a lookup finds the first match. Parsing accepts any
// text and never fails.
#include <cstddef>
#include <vector>

#include "core/text/Text.h"

namespace dezor {

class IniDocument {
 public:
  struct Entry {
    Text name;
    Text value;
  };

  struct Section {
    Text name;
    std::vector<Entry> entries;
  };

  IniDocument() = default;
  explicit IniDocument(TextView text);

  const std::vector<Section>& Sections() const { return sections_; }

  // Section names in document order (a repeated name appears each time).
  std::vector<Text> SectionNames() const;

  // The first section with this name, or null.
  const Section* FindSection(TextView name) const;

  // Entry names of the section in document order; empty when there is no such section.
  std::vector<Text> EntryNames(TextView section) const;

  // The value of the first entry named `name` in the first section named `section`;
  // empty text when there is none.
  Text Value(TextView section, TextView name) const;

 private:
  std::vector<Section> sections_;
};

}  // namespace dezor
