/*
 * Turns a parsed INI file into ordered route sections and writes them back as INI text in one
 * language. FromIni does all the checking and reports bad input with its line through file.Fail,
 * so Render only has to join strings. Sections and entries keep the file's order throughout.
 */
#include "refserver/RouteData.h"

#include <charconv>
#include <stdexcept>

namespace dezor::refserver {

namespace {

constexpr int kMaxGenerated = 1 << 24;  // the 10.0.0.0/8 network has this many hosts

// Spreads the low 24 bits over the last three octets: 20001 is 78 * 256 + 33 and gives 10.0.78.33.
std::string GeneratedHost(int index) {
  return "10." + std::to_string((index >> 16) & 255) + "." + std::to_string((index >> 8) & 255) +
         "." + std::to_string(index & 255);
}

}  // namespace

RouteData RouteData::FromIni(const IniFile& file) {
  RouteData data;
  for (const IniSection& section : file.sections) {
    if (section.name.empty()) {
      if (section.entries.empty()) continue;
      file.Fail(section.line, "routes before the first [route type] section");
    }
    RouteSection routes;
    try {
      routes.name = ParseLocalized(section.name);
    } catch (const std::invalid_argument& error) {
      file.Fail(section.line, error.what());
    }
    for (const IniEntry& entry : section.entries) {
      if (entry.key == "@generate") {
        int count = 0;
        const auto parsed =
            std::from_chars(entry.value.data(), entry.value.data() + entry.value.size(), count);
        // from_chars stops at the first character that is no digit, so "12x" would pass as 12
        // without the end check.
        if (parsed.ec != std::errc() || parsed.ptr != entry.value.data() + entry.value.size() ||
            count < 0 || count >= kMaxGenerated) {
          file.Fail(entry.line, "@generate needs a count from 0 to 16777215");
        }
        for (int i = 1; i <= count; ++i) {
          routes.entries.emplace_back(std::to_string(i), GeneratedHost(i) + "|255.255.255.255");
        }
      } else if (!entry.key.empty() && entry.key.front() == '@') {
        file.Fail(entry.line, "unknown directive " + entry.key);
      } else {
        routes.entries.emplace_back(entry.key, entry.value);
      }
    }
    data.sections_.push_back(std::move(routes));
  }
  return data;
}

std::string RouteData::Render(Language language) const {
  std::string text;
  for (const RouteSection& section : sections_) {
    // The header is written for a section without entries too, so its name still reaches the
    // client.
    text += "[" + section.name.In(language) + "]\r\n";
    for (const auto& [key, value] : section.entries) text += key + "=" + value + "\r\n";
  }
  return text;
}

}  // namespace dezor::refserver
