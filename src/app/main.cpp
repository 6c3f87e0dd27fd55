// Program entry of dezor.exe.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "app/ClientApplication.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  // The embedded web pages are COM objects living on this (the window) thread.
  const HRESULT com = OleInitialize(nullptr);

  int exitCode = 1;
  try {
    dezor::app::ClientApplication application(instance);
    exitCode = application.Run();
  } catch (const std::exception&) {
    // Nothing may unwind out of the program entry; a failure this early (the
    // event loop's window could not be created) leaves nothing to clean up.
    MessageBoxW(nullptr, L"Dezor could not start.", L"Dezor v2.1", MB_ICONERROR | MB_OK);
  }
  if (SUCCEEDED(com)) OleUninitialize();
  return exitCode;
}
