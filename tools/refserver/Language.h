#pragma once
// The three answer languages and the endpoint variants that select them: the
// plain file name answers in Simplified Chinese, "_en" before ".php" in
// English and "_tw" in Traditional Chinese.
#include <string>
#include <string_view>

namespace dezor::refserver {

enum class Language { Simplified, English, Traditional };

struct EndpointPath {
  std::string base;  // the path with any "_en" / "_tw" removed
  Language language = Language::Simplified;
};

// "/a/usercheckzelvo21_tw.php" gives {"/a/usercheckzelvo21.php", Traditional}.
EndpointPath SplitLanguageVariant(std::string_view path);

const char* LanguageName(Language language);  // "zh", "en", "tw"

// A text of the data files in the three languages.
struct Localized {
  std::string simplified;
  std::string english;
  std::string traditional;

  const std::string& In(Language language) const;
};

// "简体 | English | 繁體" gives the three texts; a text without "|" is used for
// all three. Throws std::invalid_argument for two or more than three parts.
Localized ParseLocalized(std::string_view text);

}  // namespace dezor::refserver
