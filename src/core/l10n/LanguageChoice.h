#pragma once
// The language box `lang` of the login window: the language change it drives, its
// double-click toggle and the choice restored from the saved "savelang" value.
// The windows apply the returned captions; nothing here touches a window.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/ChineseConverter.h"
#include "core/session/Session.h"

namespace dezor {

// Items of `lang`, by index. Index 0 is selected at design time.
inline constexpr std::array<std::u16string_view, 3> kLanguageBoxItems = {
    u"简体中文", u"English", u"繁体中文"};

inline constexpr std::u16string_view kApplicationTitleChinese = u"Dezor v2.1";
inline constexpr std::u16string_view kApplicationTitleEnglish = u"Dezor Network Game Client v2.1";

struct AppliedCaption {
  Text control;  // as in the caption tables
  Text caption;
};

// What a language change sets.
struct LanguageApplied {
  int uiLanguage = 0;
  Text applicationTitle;
  std::vector<AppliedCaption> loginWindowCaptions;
  std::vector<AppliedCaption> mainWindowCaptions;
};

// The language change for the selected index of `lang` (nullopt or a negative index:
// no selection). With no selection nothing happens and nullopt is returned. Otherwise
// `session.UiLanguage` is set (index 1: English, 2: Traditional Chinese, any other
// index: Simplified Chinese) and the title and captions to apply are returned:
// Traditional captions and title are the Simplified ones converted, entry by entry.
std::optional<LanguageApplied> ChangeLanguage(Session& session, std::optional<int> selectedIndex,
                                              const ChineseConverter& converter);

// The index a double click on `lang` selects before the language change runs: 1 when
// index 0 is selected, otherwise 0.
int ToggledLanguageIndex(std::optional<int> selectedIndex);

// How the login window sets `lang` up from the saved "savelang" text (empty when the
// value is missing).
struct LanguageStart {
  std::optional<int> selectedIndex;  // nullopt: no item selected
  bool runLanguageChange = false;
};

// - empty: index 0, no language change (`UiLanguage` stays 0, design captions stay);
// - not a decimal number: ignored, the same as empty;
// - a decimal number within 0..2: that index, and the language change runs;
// - any other decimal number: no selection, and the language change (which then does
//   nothing) runs.
LanguageStart StartLanguage(TextView savedLang);

}  // namespace dezor
