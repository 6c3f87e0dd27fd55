#pragma once
// An in-memory INI document kept as read and never written anywhere: the line and
// route catalogues the client downloads, and (in strict form) the data files of the
// reference control server.
//
// Reading rules:
//   [name]          opens a section; the name is the trimmed text between the brackets
//   name = value    an entry of the current section, cut at the first "="; the name and
//                   the value are trimmed of surrounding blanks (spaces and tabs)
//   ; comment       ignored, as are empty lines
// Lines end with CR LF, LF or CR; a leading byte-order mark is skipped. Sections and
// entries keep document order, repeated names included, each with the number of its
// line (from 1); names are matched without regard to letter case and a lookup finds
// the first match.
//
// The catalogue rules (the default) accept any text and never fail: entry lines
// before the first section and lines without "=" belong to no entry and are ignored.
// `IniSyntax` switches to stricter rules for files that people write by hand.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

struct IniSyntax {
  // A line that is neither a section, an entry, a comment nor blank (no "=", or a
  // "[" without a closing "]") is an error instead of being ignored.
  bool strict = false;
  // Lines starting with "#" are comments too.
  bool hashComments = false;
  // Entries before the first section go into a section with an empty name instead
  // of being ignored.
  bool leadingEntriesInUnnamedSection = false;
};

// The first malformed line of a strictly read document.
struct IniSyntaxError {
  std::size_t line = 0;  // from 1
  Text message;          // "expected key = value", "section header without \"]\""
};

struct IniParse;

class IniDocument {
 public:
  struct Entry {
    Text name;
    Text value;
    std::size_t line = 0;
  };

  struct Section {
    Text name;
    std::vector<Entry> entries;
    std::size_t line = 0;
  };

  IniDocument() = default;
  // Reads by the catalogue rules.
  explicit IniDocument(TextView text);

  // Reads by `syntax`; under strict rules reading stops at the first malformed line,
  // which the result reports.
  static IniParse Parse(TextView text, const IniSyntax& syntax);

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

struct IniParse {
  IniDocument document;                 // what was read up to an error
  std::optional<IniSyntaxError> error;  // only under strict rules
};

}  // namespace dezor
