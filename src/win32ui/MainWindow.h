#pragma once
#include <windows.h>

#include "core/text/Text.h"

namespace dezor::win32ui {

// The main window frame. It shows the title it is given and ends the message
// loop when closed; its contents arrive with the window models.
class MainWindow {
 public:
  bool Create(HINSTANCE instance, const Text& title);
  void Show(int showCommand);
  HWND Handle() const { return hwnd_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

}  // namespace dezor::win32ui
