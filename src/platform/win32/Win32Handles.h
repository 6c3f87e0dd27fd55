#pragma once
// Owners of the Windows handles the adapters and windows open: each kind is
// closed with its own function. Invalid values follow the function that opens
// the handle (IcmpCreateFile fails with INVALID_HANDLE_VALUE, the others with
// null).
#include <windows.h>

#include "platform/UniqueHandle.h"

namespace dezor::win32 {

// A WinHTTP session, connection or request (HINTERNET): WinHttpCloseHandle.
struct WinHttpHandleTraits {
  using Handle = void*;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueWinHttpHandle = UniqueHandle<WinHttpHandleTraits>;

// An open registry key: RegCloseKey.
struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

// An ICMP echo handle from IcmpCreateFile: IcmpCloseHandle.
struct IcmpHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) noexcept;
};
using UniqueIcmpHandle = UniqueHandle<IcmpHandleTraits>;

// A kernel object handle that is null when absent (access tokens, processes,
// threads): CloseHandle.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// Memory the system allocated for the caller (LocalAlloc): LocalFree.
struct LocalMemoryTraits {
  using Handle = HLOCAL;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

// A menu that no window owns (a loaded pop-up menu): DestroyMenu.
struct MenuHandleTraits {
  using Handle = HMENU;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueMenu = UniqueHandle<MenuHandleTraits>;

// A connection to the service control manager or an open service: CloseServiceHandle.
struct ServiceHandleTraits {
  using Handle = SC_HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueServiceHandle = UniqueHandle<ServiceHandleTraits>;

// A library loaded at run time (LoadLibraryW): FreeLibrary.
struct LibraryHandleTraits {
  using Handle = HMODULE;
  static Handle Invalid() noexcept { return nullptr; }
  static void Close(Handle handle) noexcept;
};
using UniqueLibrary = UniqueHandle<LibraryHandleTraits>;

}  // namespace dezor::win32
