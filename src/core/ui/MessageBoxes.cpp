/*
 * Each function builds one prompt request from an icon, a button set, the application title and
 * the text, and passes it to the context's prompt port. The boxes with only an OK button drop the
 * answer; the question turns it into a bool.
 */
#include "core/ui/MessageBoxes.h"

namespace dezor {

void ShowPlainMessage(const ClientContext& context, TextView text) {
  context.prompt.ShowMessage({PromptIcon::None, PromptButtons::Ok, context.title.text, Text(text)});
}

void ShowInformationBox(const ClientContext& context, TextView text) {
  context.prompt.ShowMessage(
      {PromptIcon::Information, PromptButtons::Ok, context.title.text, Text(text)});
}

void ShowErrorBox(const ClientContext& context, TextView text) {
  context.prompt.ShowMessage({PromptIcon::Error, PromptButtons::Ok, context.title.text, Text(text)});
}

void ShowWarningBox(const ClientContext& context, TextView text) {
  context.prompt.ShowMessage(
      {PromptIcon::Warning, PromptButtons::Ok, context.title.text, Text(text)});
}

bool AskYesNo(const ClientContext& context, TextView text) {
  // Any answer other than Yes comes back as false.
  return context.prompt.ShowMessage({PromptIcon::Question, PromptButtons::YesNo,
                                     context.title.text, Text(text)}) == PromptAnswer::Yes;
}

}  // namespace dezor
