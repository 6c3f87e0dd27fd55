#include "platform/win32/Win32HotKeys.h"

namespace dezor::win32 {

namespace {

// String atoms lie from 0xC000 up; the hot key's identifier is the atom less it.
constexpr int kStringAtomBase = 0xC000;

}  // namespace

HotKeyRegistration Win32HotKeys::Register(std::uint16_t virtualKey) {
  HotKeyRegistration registration;
  if (owner_ == nullptr) {
    registration.error = ERROR_INVALID_WINDOW_HANDLE;
    return registration;
  }
  const ATOM atom = GlobalAddAtomW(kAtomName);
  if (atom == 0) {
    registration.error = GetLastError();
    return registration;
  }
  registration.id = static_cast<int>(atom) - kStringAtomBase;
  registration.accepted = RegisterHotKey(owner_, registration.id, 0, virtualKey) != FALSE;
  if (!registration.accepted) registration.error = GetLastError();
  return registration;
}

void Win32HotKeys::Release(int id) {
  if (owner_ != nullptr) UnregisterHotKey(owner_, id);
  GlobalDeleteAtom(static_cast<ATOM>(id + kStringAtomBase));
}

}  // namespace dezor::win32
