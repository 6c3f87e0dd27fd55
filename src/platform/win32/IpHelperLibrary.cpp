/*
 * Loads the IP Helper library and fills a table of its functions, returned together with the
 * module handle that keeps them valid.
 */
#include "platform/win32/IpHelperLibrary.h"

#include "platform/win32/SystemLibrary.h"

namespace dezor::win32 {

IpHelperLibrary IpHelperLibrary::LoadSystem() {
  const std::optional<std::wstring> path = SystemLibraryPath(L"IPHLPAPI.DLL");
  if (!path) {
    IpHelperLibrary none;
    // Replaces the default, which would say that the library loaded but lacks the function.
    none.functions.missingError = ERROR_MOD_NOT_FOUND;
    return none;
  }
  return LoadFrom(*path);
}

IpHelperLibrary IpHelperLibrary::LoadFrom(const std::wstring& path) {
  IpHelperLibrary library;
  library.module.reset(LoadLibraryW(path.c_str()));
  if (!library.module) {
    const DWORD error = GetLastError();
    // Callers return this code as their result, so a 0 from GetLastError, which would read as
    // success, is replaced.
    library.functions.missingError = error != 0 ? error : static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
    return library;
  }
  const HMODULE module = library.module.get();
  IpHelperFunctions& f = library.functions;
  // Each export is looked up by itself, so one that is missing leaves the others usable.
  ResolveExport(module, "GetIpForwardTable", f.getIpForwardTable);
  ResolveExport(module, "CreateIpForwardEntry", f.createIpForwardEntry);
  ResolveExport(module, "DeleteIpForwardEntry", f.deleteIpForwardEntry);
  ResolveExport(module, "GetIpAddrTable", f.getIpAddrTable);
  ResolveExport(module, "GetIpNetTable", f.getIpNetTable);
  ResolveExport(module, "GetAdaptersAddresses", f.getAdaptersAddresses);
  return library;
}

}  // namespace dezor::win32
