#pragma once
// Message boxes through MessageBoxW. The box is owned by the calling thread's
// active window, so it is modal to it; with no active window it is modal to the
// thread's windows instead. The thread's windows render before the box opens
// (AnnounceNestedPump), so they show what the asking handler has set.
#include <windows.h>

#include "core/ports/PromptPort.h"

namespace dezor::win32 {

// The MB_ICON* and MB_OK/MB_YESNO bits of a request.
UINT MessageBoxStyleFor(const PromptRequest& request);

// The answer for what MessageBoxW returned. A Yes/No box that was closed some
// other way (or could not be shown at all) is answered No.
PromptAnswer PromptAnswerFor(int messageBoxResult, PromptButtons buttons);

class Win32Prompt final : public PromptPort {
 public:
  PromptAnswer ShowMessage(const PromptRequest& request) override;
};

}  // namespace dezor::win32
