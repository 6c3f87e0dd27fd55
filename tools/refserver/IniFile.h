#pragma once
// The plain INI text of the server's data files, kept in file order.
//
//   [section]          a section; its name is the text between the brackets
//   key = value        an entry; blanks around key and value are dropped, the
//                      value runs to the end of the line (no inline comments)
//   ; comment          lines starting with ";" or "#" and blank lines are ignored
//
// Entries before the first section belong to a section with an empty name.
// Keys may repeat. Files are UTF-8 (a leading byte-order mark is skipped). The
// client's INI reader (core/lines/IniDocument) reads them under its strict rules.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dezor::refserver {

struct IniEntry {
  std::string key;
  std::string value;
  int line = 0;  // 1-based line number, for error messages
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
  int line = 0;

  // The value of the first entry named `key` (case-insensitive); `fallback` when
  // there is none.
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
};

struct IniFile {
  std::string source;  // file name, for error messages
  std::vector<IniSection> sections;

  // Throws std::runtime_error naming the file and line.
  [[noreturn]] void Fail(int line, const std::string& message) const;
};

// Throws std::runtime_error for a line that is neither a section, an entry,
// a comment nor blank.
IniFile ParseIni(std::string_view text, std::string source);

// Reads and parses a file; throws std::runtime_error when it cannot be read.
IniFile LoadIniFile(const std::filesystem::path& path);

// Reads a whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes `content` to `path` through a temporary file in the same folder that
// then replaces it, so a reader never sees half a file.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

std::string Trim(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace dezor::refserver
