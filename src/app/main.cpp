// Program entry of dezor.exe.
#include <windows.h>
#include <commctrl.h>

#include "win32ui/DialogWindow.h"
#include "win32ui/res/ControlIds.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);

  // The main window's template until the application wires up its model.
  dezor::win32ui::DialogWindow mainWindow;
  if (!mainWindow.CreateModeless(instance, IDD_MAIN, nullptr)) return 1;
  ShowWindow(mainWindow.Handle(), showCommand);

  MSG msg;
  while (mainWindow.Handle() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (mainWindow.TranslateDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
