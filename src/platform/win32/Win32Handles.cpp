/*
 * Gives each handle kind the system call that releases it, for UniqueHandle to reach through the
 * traits type. With the bodies here, users of the header need neither the WinHTTP nor the ICMP
 * headers. The results of the close calls are dropped.
 */
#include "platform/win32/Win32Handles.h"

// icmpapi.h needs the IP Helper types, which need winsock2.h.
#include <winsock2.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <winhttp.h>

namespace dezor::win32 {

void WinHttpHandleTraits::Close(Handle handle) noexcept { WinHttpCloseHandle(handle); }

void RegistryKeyTraits::Close(Handle handle) noexcept { RegCloseKey(handle); }

void IcmpHandleTraits::Close(Handle handle) noexcept { IcmpCloseHandle(handle); }

void KernelHandleTraits::Close(Handle handle) noexcept { CloseHandle(handle); }

void LocalMemoryTraits::Close(Handle handle) noexcept { LocalFree(handle); }

void MenuHandleTraits::Close(Handle handle) noexcept { DestroyMenu(handle); }

void ServiceHandleTraits::Close(Handle handle) noexcept { CloseServiceHandle(handle); }

void LibraryHandleTraits::Close(Handle handle) noexcept { FreeLibrary(handle); }

}  // namespace dezor::win32
