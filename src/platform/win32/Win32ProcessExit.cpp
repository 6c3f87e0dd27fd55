#include "platform/win32/Win32ProcessExit.h"

#include <windows.h>

namespace dezor::win32 {

// TerminateProcess rather than ExitProcess: ExitProcess kills the other threads
// and then runs the DLL detach handlers and the runtime's exit handlers, which
// may wait for a lock that a killed probe thread held (the heap's, the
// resolver's) and leave an invisible process behind. Whatever the close step
// wrote (the machine key) is already in the registry; writes there are not
// buffered by the process.
void Win32ProcessExit::ExitNow(int exitCode) {
  const UINT code = static_cast<UINT>(exitCode);
  TerminateProcess(GetCurrentProcess(), code);
  // Only reached when the system refused to end the process.
  ExitProcess(code);
}

}  // namespace dezor::win32
