/*
 * Picks message texts and endpoint paths by language code, with the Localizer methods passing the
 * session's current code to the two free functions.
 */
#include "core/l10n/Localizer.h"

#include "core/l10n/UiLanguage.h"

namespace dezor {

Text Localize(int uiLanguage, const ChineseConverter& converter, TextView chinese,
              TextView english) {
  switch (EffectiveUiLanguage(uiLanguage)) {
    case kUiLanguageEnglish: return Text(english);
    case kUiLanguageTraditional: return converter.ToTraditional(chinese);
    default: return Text(chinese);
  }
}

Text LanguageVariantPath(int uiLanguage, TextView basePath) {
  TextView suffix;
  switch (EffectiveUiLanguage(uiLanguage)) {
    case kUiLanguageEnglish: suffix = u"_en"; break;
    case kUiLanguageTraditional: suffix = u"_tw"; break;
    default: return Text(basePath);
  }
  // For English, "a/b.php" becomes "a/b_en.php"; the search runs from the end, so an earlier
  // ".php" in the path is left alone.
  const std::size_t extension = basePath.rfind(u".php");
  if (extension == TextView::npos) return Text(basePath);
  Text path(basePath);
  path.insert(extension, suffix);
  return path;
}

Text Localizer::Localize(TextView chinese, TextView english) const {
  // The qualified name is needed because this member hides the free function of the same name.
  return dezor::Localize(session_.UiLanguage, converter_, chinese, english);
}

Text Localizer::EndpointPath(TextView basePath) const {
  return LanguageVariantPath(session_.UiLanguage, basePath);
}

}  // namespace dezor
