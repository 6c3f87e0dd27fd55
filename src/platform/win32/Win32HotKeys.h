#pragma once
// The hot key on a window, through RegisterHotKey and the global atom table.
// The window receives WM_HOTKEY for a press and forwards it to its model.
#include <windows.h>

#include "core/ports/HotKeyPort.h"

namespace dezor::win32 {

class Win32HotKeys final : public HotKeyPort {
 public:
  // The name of the atom whose value, less 0xC000, identifies the hot key.
  static constexpr const wchar_t* kAtomName = L"MyHotKey";

  Win32HotKeys() = default;
  Win32HotKeys(const Win32HotKeys&) = delete;
  Win32HotKeys& operator=(const Win32HotKeys&) = delete;

  // The window that receives the presses; set once it exists. Before that,
  // registrations are refused (ERROR_INVALID_WINDOW_HANDLE).
  void Attach(HWND owner) { owner_ = owner; }

  HotKeyRegistration Register(std::uint16_t virtualKey) override;
  void Release(int id) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace dezor::win32
