#pragma once
// Values of the shared interface language code `Session::UiLanguage`.
namespace dezor {

inline constexpr int kUiLanguageUnset = 0;  // before the login window applies a language
inline constexpr int kUiLanguageSimplified = 1;
inline constexpr int kUiLanguageEnglish = 2;
inline constexpr int kUiLanguageTraditional = 3;

// The language a code stands for: 0, and any value other than 2 and 3, behaves as
// Simplified Chinese.
constexpr int EffectiveUiLanguage(int uiLanguage) {
  return uiLanguage == kUiLanguageEnglish || uiLanguage == kUiLanguageTraditional
             ? uiLanguage
             : kUiLanguageSimplified;
}

}  // namespace dezor
