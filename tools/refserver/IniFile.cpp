/*
 * Reads hand-written INI data and writes files back by replacement. LoadIniFile passes a file's
 * bytes to ParseIni, which lets the shared INI reader do the parsing and copies its sections into
 * UTF-8 structures. Line numbers travel with the entries, so later checks can report a position
 * through IniFile::Fail.
 */
#include "refserver/IniFile.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/base/TextTrim.h"
#include "core/lines/IniDocument.h"

namespace dezor::refserver {

std::string Trim(std::string_view text) {
  return std::string(
      TrimView(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so bytes of 0x80 and above must be cast to
    // unsigned first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string IniSection::Get(std::string_view key, std::string_view fallback) const {
  for (const IniEntry& entry : entries) {
    // An entry that is present but empty returns the empty value, not the fallback.
    if (EqualsIgnoreCase(entry.key, key)) return entry.value;
  }
  return std::string(fallback);
}

void IniFile::Fail(int line, const std::string& message) const {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
}

IniFile ParseIni(std::string_view text, std::string source) {
  // The data files are written by hand: "#" comments, entries before the first
  // section kept, and a malformed line is an error rather than skipped.
  IniSyntax syntax;
  syntax.strict = true;
  syntax.hashComments = true;
  syntax.leadingEntriesInUnnamedSection = true;
  const IniParse parse = IniDocument::Parse(Utf8ToText(text), syntax);

  IniFile file;
  // Set before the error check, since Fail builds its message from it, in the form "source:line:
  // message".
  file.source = std::move(source);
  if (parse.error) file.Fail(static_cast<int>(parse.error->line), TextToUtf8(parse.error->message));
  for (const IniDocument::Section& section : parse.document.Sections()) {
    IniSection& copy = file.sections.emplace_back();
    copy.name = TextToUtf8(section.name);
    copy.line = static_cast<int>(section.line);
    for (const IniDocument::Entry& entry : section.entries) {
      copy.entries.push_back(
          {TextToUtf8(entry.name), TextToUtf8(entry.value), static_cast<int>(entry.line)});
    }
  }
  return file;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored, with no line-end translation on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

IniFile LoadIniFile(const std::filesystem::path& path) {
  return ParseIni(ReadWholeFile(path), path.string());
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path temporary = path;
  // Appended to the full name, so "accounts.ini" is written as "accounts.ini.tmp". Staying in the
  // same folder keeps the rename within one file system.
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename; Windows may refuse to rename a file
    // that is still open. If the error check throws, the rename is not reached and the existing
    // file stays as it was.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace dezor::refserver
