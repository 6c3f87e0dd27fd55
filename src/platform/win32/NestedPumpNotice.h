#pragma once
// A message loop that runs inside a handler — the pending-event pump, a modal
// window, a message box — first tells the windows of the thread, and each
// renders its model then. So what the handler has changed so far is on screen
// while that loop runs: a status line behind a modal prompt, a progress text
// during a wait.
#include <windows.h>

namespace dezor::win32 {

// The message a window receives before a nested loop runs. It is a registered
// message, so that windows of other classes on the thread (the system's and
// the browser's) do not take it for one of their own; they ignore it. A window
// of the client answers it by rendering, and returns 0.
UINT NestedPumpMessage();

// Sends NestedPumpMessage() to every top-level window of the calling thread;
// it returns when they have all rendered.
void AnnounceNestedPump();

}  // namespace dezor::win32
