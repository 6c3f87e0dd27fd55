#pragma once
// The client's message boxes: titled with the application title.
#include "core/base/Text.h"
#include "core/ui/ClientContext.h"

namespace dezor {

// A plain box with an OK button and no icon.
void ShowPlainMessage(const ClientContext& context, TextView text);

// A box with the information icon and an OK button.
void ShowInformationBox(const ClientContext& context, TextView text);

// A box with the error icon and an OK button.
void ShowErrorBox(const ClientContext& context, TextView text);

// A box with the warning icon and an OK button.
void ShowWarningBox(const ClientContext& context, TextView text);

// A Yes/No question with the question icon; true for Yes.
bool AskYesNo(const ClientContext& context, TextView text);

}  // namespace dezor
