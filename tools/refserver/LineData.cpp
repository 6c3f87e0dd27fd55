/*
 * Loads the line catalogue from ini sections and writes it out again as ini text in one language.
 * Address encoding happens once, while loading, so Render only joins finished values with the
 * names of the chosen language.
 */
#include "refserver/LineData.h"

#include <stdexcept>

#include "refserver/ServerEncoding.h"

namespace dezor::refserver {

namespace {

// "address, f2, f3" -> the encoded address and the other fields, blanks dropped.
LineEntry MakeEntry(Localized name, std::string_view value) {
  LineEntry entry{std::move(name), {}, {}};
  // Returns before any splitting or encoding and leaves the address empty.
  if (!value.empty() && value.front() == '@') {
    entry.value = std::string(value.substr(1));
    return entry;
  }
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t comma = value.find(',', start);
    const std::string field =
        Trim(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
    if (first) {
      entry.address = field;
      entry.value = EncodeServerField(field);
      first = false;
    } else {
      entry.value += "," + field;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // The loop runs once even for an empty value and encodes an empty field; clearing it keeps the
  // entry empty when sent.
  if (value.empty()) entry.value.clear();
  return entry;
}

}  // namespace

LineData LineData::FromIni(const IniFile& file) {
  LineData data;
  for (const IniSection& section : file.sections) {
    if (section.name.empty()) {
      if (section.entries.empty()) continue;
      file.Fail(section.line, "lines before the first [area] section");
    }
    try {
      LineArea area{ParseLocalized(section.name), {}};
      for (const IniEntry& entry : section.entries) {
        // The inner try reports the line of the entry rather than that of the section. Fail throws
        // std::runtime_error, which the outer handler for std::invalid_argument lets through.
        try {
          area.lines.push_back(MakeEntry(ParseLocalized(entry.key), entry.value));
        } catch (const std::invalid_argument& error) {
          file.Fail(entry.line, error.what());
        }
      }
      data.areas_.push_back(std::move(area));
    } catch (const std::invalid_argument& error) {
      file.Fail(section.line, error.what());
    }
  }
  return data;
}

std::string LineData::Render(Language language) const {
  std::string text;
  for (const LineArea& area : areas_) {
    text += "[" + area.name.In(language) + "]\r\n";
    for (const LineEntry& line : area.lines) {
      text += line.name.In(language) + "=" + line.value + "\r\n";
    }
  }
  return text;
}

}  // namespace dezor::refserver
