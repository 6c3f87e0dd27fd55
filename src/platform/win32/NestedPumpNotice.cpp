/*
 * Sends a registered message to the calling thread's windows before a nested message loop starts.
 */
#include "platform/win32/NestedPumpNotice.h"

namespace dezor::win32 {

namespace {

BOOL CALLBACK SendNotice(HWND window, LPARAM message) {
  SendMessageW(window, static_cast<UINT>(message), 0, 0);
  // TRUE keeps the enumeration going to the next window, whatever this one answered.
  return TRUE;
}

}  // namespace

UINT NestedPumpMessage() {
  static const UINT message = RegisterWindowMessageW(L"DezorRenderBeforeNestedPump");
  return message;
}

void AnnounceNestedPump() {
  const UINT message = NestedPumpMessage();
  // 0 means that the registration failed; it would otherwise go out as WM_NULL.
  if (message == 0) return;
  EnumThreadWindows(GetCurrentThreadId(), &SendNotice, static_cast<LPARAM>(message));
}

}  // namespace dezor::win32
