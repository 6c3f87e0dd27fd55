/*
 * Turns a choice in the language box into a language code, a title and two lists of captions, and
 * restores that choice from saved text. StartLanguage gives the index to select and says whether
 * ChangeLanguage should run with it; a double click gets its index from ToggledLanguageIndex
 * first. The session's language code is the one shared state written here.
 */
#include "core/l10n/LanguageChoice.h"

#include <span>

#include "core/l10n/CaptionTables.h"
#include "core/l10n/UiLanguage.h"

namespace dezor {

namespace {

// These are box indexes, not language codes: index 1 becomes code 2, index 2 becomes code 3 and
// index 0 becomes code 1.
constexpr int kEnglishIndex = 1;
constexpr int kTraditionalIndex = 2;

std::vector<AppliedCaption> Captions(std::span<const CaptionRow> table, int uiLanguage,
                                     const ChineseConverter& converter) {
  std::vector<AppliedCaption> captions;
  captions.reserve(table.size());
  for (const CaptionRow& row : table) {
    Text caption;
    switch (uiLanguage) {
      case kUiLanguageEnglish: caption = Text(row.english); break;
      case kUiLanguageTraditional: caption = converter.ToTraditional(row.simplified); break;
      default: caption = Text(row.simplified); break;
    }
    captions.push_back({Text(row.control), std::move(caption)});
  }
  return captions;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<LanguageApplied> ChangeLanguage(Session& session, std::optional<int> selectedIndex,
                                              const ChineseConverter& converter) {
  if (!selectedIndex.has_value() || *selectedIndex < 0) return std::nullopt;

  LanguageApplied applied;
  switch (*selectedIndex) {
    case kEnglishIndex:
      applied.uiLanguage = kUiLanguageEnglish;
      applied.applicationTitle = Text(kApplicationTitleEnglish);
      break;
    case kTraditionalIndex:
      applied.uiLanguage = kUiLanguageTraditional;
      applied.applicationTitle = converter.ToTraditional(kApplicationTitleChinese);
      break;
    default:
      applied.uiLanguage = kUiLanguageSimplified;
      applied.applicationTitle = Text(kApplicationTitleChinese);
      break;
  }
  applied.loginWindowCaptions = Captions(LoginWindowCaptionTable(), applied.uiLanguage, converter);
  applied.mainWindowCaptions = Captions(MainWindowCaptionTable(), applied.uiLanguage, converter);
  // Written after both lists are built, so a failure while building them leaves the session's
  // language as it was.
  session.UiLanguage = applied.uiLanguage;
  return applied;
}

// An empty selection does not equal 0, so it gives index 0, as index 1 and 2 do.
int ToggledLanguageIndex(std::optional<int> selectedIndex) {
  return selectedIndex == 0 ? kEnglishIndex : 0;
}

LanguageStart StartLanguage(TextView savedLang) {
  // Selects the first item without running the change; a lone sign or any character that is not a
  // digit also ends here.
  const LanguageStart keepDesign{0, false};
  TextView digits = savedLang;
  bool negative = false;
  if (!digits.empty() && (digits.front() == u'-' || digits.front() == u'+')) {
    negative = digits.front() == u'-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return keepDesign;
  for (char16_t c : digits) {
    if (!IsAsciiDigit(c)) return keepDesign;
  }
  // A decimal number; only 0, 1 and 2 name an item. Leading zeros are allowed and the
  // value is judged without converting it, so any length of digits is safe.
  while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
  const int value = digits[0] - u'0';
  // "002" is cut to "2" and selects index 2, and "-0" selects index 0. "12" keeps two digits and
  // "-1" is negative, so both select nothing but still ask for the language change.
  const bool isItem = digits.size() == 1 && value < static_cast<int>(kLanguageBoxItems.size()) &&
                      (!negative || value == 0);
  return LanguageStart{isItem ? std::optional<int>(value) : std::nullopt, true};
}

}  // namespace dezor
