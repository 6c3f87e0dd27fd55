#pragma once
// The application title: the caption of the main and login windows, the title
// of every message box and the tray icon's hint. The language change replaces
// it; one instance exists per process, owned by the application.
#include "core/base/Text.h"
#include "core/l10n/LanguageChoice.h"

namespace dezor {

struct ApplicationTitle {
  Text text{kApplicationTitleChinese};
};

}  // namespace dezor
