#include "platform/win32/IpHelperLibrary.h"

namespace dezor::win32 {

namespace {

template <typename Fn>
void Resolve(HMODULE module, const char* name, Fn& function) {
  function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

IpHelperLibrary IpHelperLibrary::LoadSystem() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    IpHelperLibrary none;
    none.functions.missingError = ERROR_MOD_NOT_FOUND;
    return none;
  }
  return LoadFrom(std::wstring(folder, length) + L"\\IPHLPAPI.DLL");
}

IpHelperLibrary IpHelperLibrary::LoadFrom(const std::wstring& path) {
  IpHelperLibrary library;
  library.module.reset(LoadLibraryW(path.c_str()));
  if (!library.module) {
    const DWORD error = GetLastError();
    library.functions.missingError = error != 0 ? error : static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
    return library;
  }
  const HMODULE module = library.module.get();
  IpHelperFunctions& f = library.functions;
  Resolve(module, "GetIpForwardTable", f.getIpForwardTable);
  Resolve(module, "CreateIpForwardEntry", f.createIpForwardEntry);
  Resolve(module, "DeleteIpForwardEntry", f.deleteIpForwardEntry);
  Resolve(module, "GetIpAddrTable", f.getIpAddrTable);
  Resolve(module, "GetIpNetTable", f.getIpNetTable);
  Resolve(module, "GetAdaptersAddresses", f.getAdaptersAddresses);
  return library;
}

}  // namespace dezor::win32
