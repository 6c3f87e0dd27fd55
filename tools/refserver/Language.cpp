/*
 * Maps a request path to its base path and answer language, and picks the matching text out of
 * three. SplitLanguageVariant finds the language, ParseLocalized reads the texts from a data file,
 * and Localized::In joins the two. Simplified Chinese is the fallback throughout.
 */
#include "refserver/Language.h"

#include <stdexcept>
#include <vector>

#include "refserver/IniFile.h"

namespace dezor::refserver {

EndpointPath SplitLanguageVariant(std::string_view path) {
  constexpr std::string_view kPhp = ".php";
  // Something must stand before the suffix: "_en.php" alone has 7 characters, fails the test and
  // is kept whole as a Simplified path. The comparison is case-sensitive.
  if (path.size() > kPhp.size() + 3 && path.substr(path.size() - kPhp.size()) == kPhp) {
    const std::string_view suffix = path.substr(path.size() - kPhp.size() - 3, 3);
    const std::string_view stem = path.substr(0, path.size() - kPhp.size() - 3);
    if (suffix == "_en") return {std::string(stem) + std::string(kPhp), Language::English};
    if (suffix == "_tw") return {std::string(stem) + std::string(kPhp), Language::Traditional};
  }
  return {std::string(path), Language::Simplified};
}

const char* LanguageName(Language language) {
  switch (language) {
    case Language::English:
      return "en";
    case Language::Traditional:
      return "tw";
    case Language::Simplified:
      break;
  }
  return "zh";
}

const std::string& Localized::In(Language language) const {
  switch (language) {
    case Language::English:
      return english;
    case Language::Traditional:
      return traditional;
    case Language::Simplified:
      break;
  }
  return simplified;
}

// Cuts at each bar and trims the pieces. Empty text still yields one piece, so it gives three
// empty names, and "A||C" counts as three with an empty English name.
Localized ParseLocalized(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(
        Trim(text.substr(start, bar == std::string_view::npos ? text.npos : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (parts.size() == 1) return {parts[0], parts[0], parts[0]};
  if (parts.size() == 3) return {parts[0], parts[1], parts[2]};
  throw std::invalid_argument("expected one name or three names separated by \"|\": " +
                              std::string(text));
}

}  // namespace dezor::refserver
