// Program entry of dezor.exe.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "app/ClientApplication.h"
#include "core/ui/HandlerFailures.h"
#include "platform/win32/Win32ProcessExit.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  // The embedded web pages are COM objects living on this (the window) thread.
  const HRESULT com = OleInitialize(nullptr);

  int exitCode = 1;
  std::unique_ptr<dezor::app::ClientApplication> application;
  try {
    application = std::make_unique<dezor::app::ClientApplication>(instance);
  } catch (...) {
    // Nothing may unwind out of the program entry; a failure this early (the
    // event loop's window could not be created) leaves nothing to clean up.
    MessageBoxW(nullptr, L"Dezor could not start.", L"Dezor v2.1", MB_ICONERROR | MB_OK);
  }
  if (application) {
    try {
      exitCode = application->Run();
    } catch (...) {
      // Failures of handlers are judged inside Run; this is the last guard.
      exitCode = dezor::kFailureExitCode;
      MessageBoxW(nullptr, L"Dezor stopped after an internal error.", L"Dezor v2.1",
                  MB_ICONERROR | MB_OK);
    }
    // At once, without the application's destructors: its probe pool would
    // wait for workers that may be blocked in a system call.
    dezor::win32::Win32ProcessExit().ExitNow(exitCode);
  }
  if (SUCCEEDED(com)) OleUninitialize();
  return exitCode;
}
