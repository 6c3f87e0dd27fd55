#pragma once
// The IPv4 functions of the IP Helper library ("IPHLPAPI.DLL") that the route
// adapter calls, looked up by name in a library loaded at run time. A function
// the library lacks, or every function when the library cannot be loaded, is
// left null; the adapter then answers `missingError`.
//
// The table can also be filled by hand, so that a test sees exactly what the
// adapter hands to the system (Wine's route writes report success and change
// nothing, so their result proves nothing).
// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <string>

#include "platform/win32/Win32Handles.h"

namespace dezor::win32 {

struct IpHelperFunctions {
  using GetIpForwardTableFn = DWORD(WINAPI*)(PMIB_IPFORWARDTABLE, PULONG, BOOL);
  using CreateIpForwardEntryFn = DWORD(WINAPI*)(PMIB_IPFORWARDROW);
  using DeleteIpForwardEntryFn = DWORD(WINAPI*)(PMIB_IPFORWARDROW);
  using GetIpAddrTableFn = DWORD(WINAPI*)(PMIB_IPADDRTABLE, PULONG, BOOL);
  using GetIpNetTableFn = DWORD(WINAPI*)(PMIB_IPNETTABLE, PULONG, BOOL);
  using GetAdaptersAddressesFn = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);

  GetIpForwardTableFn getIpForwardTable = nullptr;
  CreateIpForwardEntryFn createIpForwardEntry = nullptr;
  DeleteIpForwardEntryFn deleteIpForwardEntry = nullptr;
  GetIpAddrTableFn getIpAddrTable = nullptr;
  GetIpNetTableFn getIpNetTable = nullptr;
  GetAdaptersAddressesFn getAdaptersAddresses = nullptr;

  // ERROR_PROC_NOT_FOUND once the library is loaded, else the loader's error
  // (ERROR_MOD_NOT_FOUND when the file is absent).
  DWORD missingError = ERROR_PROC_NOT_FOUND;
};

struct IpHelperLibrary {
  // The system's IPHLPAPI.DLL, from the system folder by its full path (never
  // a file of that name beside the program or in the current folder).
  static IpHelperLibrary LoadSystem();
  // The library at the given full path.
  static IpHelperLibrary LoadFrom(const std::wstring& path);

  UniqueLibrary module;  // empty when nothing was loaded
  IpHelperFunctions functions;
};

}  // namespace dezor::win32
