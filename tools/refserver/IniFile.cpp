#include "refserver/IniFile.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dezor::refserver {

std::string Trim(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string IniSection::Get(std::string_view key, std::string_view fallback) const {
  for (const IniEntry& entry : entries) {
    if (EqualsIgnoreCase(entry.key, key)) return entry.value;
  }
  return std::string(fallback);
}

void IniFile::Fail(int line, const std::string& message) const {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
}

IniFile ParseIni(std::string_view text, std::string source) {
  IniFile file;
  file.source = std::move(source);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') file.Fail(lineNumber, "section header without \"]\"");
      file.sections.push_back(
          {Trim(std::string_view(line).substr(1, line.size() - 2)), {}, lineNumber});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) file.Fail(lineNumber, "expected key = value");
    if (file.sections.empty()) file.sections.push_back({"", {}, lineNumber});
    file.sections.back().entries.push_back({Trim(std::string_view(line).substr(0, equals)),
                                            Trim(std::string_view(line).substr(equals + 1)),
                                            lineNumber});
  }
  return file;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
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
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace dezor::refserver
