#pragma once
// The localized message rule and the language variants of server endpoints.
#include "core/base/Text.h"
#include "core/l10n/ChineseConverter.h"
#include "core/session/Session.h"

namespace dezor {

// The text to show for a message given in Chinese and English: the English text for
// language 2, the Chinese text converted to Traditional for language 3 (converted on
// every call), the Chinese text as it is otherwise (0 and 1).
Text Localize(int uiLanguage, const ChineseConverter& converter, TextView chinese,
              TextView english);

// The endpoint path for the language: the base path for 0 and 1; "_en" (language 2) or
// "_tw" (language 3) inserted before the last ".php". A path without ".php" stays as
// it is.
Text LanguageVariantPath(int uiLanguage, TextView basePath);

// Applies both rules with the session's current `UiLanguage`, read on every call, so
// one Localizer serves before and after the login window picks the language.
class Localizer {
 public:
  // Both must outlive the Localizer.
  Localizer(const Session& session, const ChineseConverter& converter)
      : session_(session), converter_(converter) {}

  Text Localize(TextView chinese, TextView english) const;
  Text EndpointPath(TextView basePath) const;
  const ChineseConverter& Converter() const { return converter_; }

 private:
  const Session& session_;
  const ChineseConverter& converter_;
};

}  // namespace dezor
