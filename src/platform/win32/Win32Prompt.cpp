/*
 * Shows a modal message box, turning the request into style bits and the pressed button into an
 * answer. ShowMessage announces the nested pump first, because MessageBoxW runs its own message
 * loop until the box closes.
 */
#include "platform/win32/Win32Prompt.h"

#include "platform/win32/NestedPumpNotice.h"

namespace dezor::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

UINT IconStyle(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return MB_ICONINFORMATION;
    case PromptIcon::Warning:
      return MB_ICONWARNING;
    case PromptIcon::Question:
      return MB_ICONQUESTION;
    case PromptIcon::Error:
      return MB_ICONERROR;
    case PromptIcon::None:
      break;
  }
  return 0;
}

UINT ButtonsStyle(PromptButtons buttons) {
  return buttons == PromptButtons::YesNo ? MB_YESNO : MB_OK;
}

}  // namespace

UINT MessageBoxStyleFor(const PromptRequest& request) {
  // The icon and button bits do not overlap: Question with YesNo gives 0x20 | 0x04 = 0x24.
  return IconStyle(request.icon) | ButtonsStyle(request.buttons);
}

PromptAnswer PromptAnswerFor(int messageBoxResult, PromptButtons buttons) {
  // A box with only OK has one possible answer, so even a result of 0, when the box could not be
  // shown, counts as Ok.
  if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
  return messageBoxResult == IDYES ? PromptAnswer::Yes : PromptAnswer::No;
}

PromptAnswer Win32Prompt::ShowMessage(const PromptRequest& request) {
  AnnounceNestedPump();
  const HWND owner = GetActiveWindow();
  UINT style = MessageBoxStyleFor(request);
  if (owner == nullptr) style |= MB_TASKMODAL;
  const int result = MessageBoxW(owner, reinterpret_cast<LPCWSTR>(request.text.c_str()),
                                 reinterpret_cast<LPCWSTR>(request.title.c_str()), style);
  return PromptAnswerFor(result, request.buttons);
}

}  // namespace dezor::win32
