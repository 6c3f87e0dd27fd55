// dezor-process-exit-testapp.exe: a process that cannot end by the ordinary
// road. One thread waits forever, as a probe blocked in a system call does, and
// a static object's destructor waits for that thread, as joining a pool does.
// Ending it through Win32ProcessExit must still take no time, with the code
// given on the command line.
#include <windows.h>

#include <cwchar>

#include "platform/win32/Win32ProcessExit.h"

namespace {

HANDLE g_never = CreateEventW(nullptr, TRUE, FALSE, nullptr);

DWORD WINAPI BlockedProbe(void*) {
  WaitForSingleObject(g_never, INFINITE);
  return 0;
}

struct Pool {
  HANDLE worker = nullptr;
  ~Pool() {
    if (worker) WaitForSingleObject(worker, INFINITE);  // never returns
  }
};
Pool g_pool;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int code = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 0;
  g_pool.worker = CreateThread(nullptr, 0, &BlockedProbe, nullptr, 0, nullptr);
  if (!g_pool.worker) return 90;
  Sleep(100);  // the worker is blocked now
  dezor::win32::Win32ProcessExit().ExitNow(code);
}
