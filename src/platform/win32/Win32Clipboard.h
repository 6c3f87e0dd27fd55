#pragma once
// The Windows clipboard as plain Unicode text (CF_UNICODETEXT). A clipboard
// write needs an owner window; the adapter makes its own message-only window
// on first use, on the thread that uses it (the user-interface thread).
#include <windows.h>

#include "core/ports/ClipboardPort.h"

namespace dezor::win32 {

class Win32Clipboard final : public ClipboardPort {
 public:
  Win32Clipboard() = default;
  ~Win32Clipboard() override;
  Win32Clipboard(const Win32Clipboard&) = delete;
  Win32Clipboard& operator=(const Win32Clipboard&) = delete;

  bool SetText(TextView text) override;

 private:
  HWND Owner();

  HWND owner_ = nullptr;
};

}  // namespace dezor::win32
