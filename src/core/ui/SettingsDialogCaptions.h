#pragma once
// The captions the advanced settings window sets when it is shown, in the
// session's interface language. The Traditional Chinese captions are
// converted from their own column, which differs from the Simplified one in
// two labels (an ASCII colon in place of the full-width one).
#include "core/l10n/ChineseConverter.h"
#include "core/ui/SettingsDialogState.h"

namespace dezor {

void ApplySettingsDialogCaptions(SettingsDialogState& state, int uiLanguage,
                                 const ChineseConverter& converter);

}  // namespace dezor
