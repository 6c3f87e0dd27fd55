#include "platform/win32/RasApiLibrary.h"

namespace dezor::win32 {

namespace {

template <typename Fn>
void Resolve(HMODULE module, const char* name, Fn& function) {
  function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

RasApiLibrary RasApiLibrary::LoadSystem() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    RasApiLibrary none;
    none.missingError = ERROR_MOD_NOT_FOUND;
    return none;
  }
  return LoadFrom(std::wstring(folder, length) + L"\\rasapi32.dll");
}

RasApiLibrary RasApiLibrary::LoadFrom(const std::wstring& path) {
  RasApiLibrary api;
  // The library stays loaded for the life of the process: RAS threads run its
  // code and call back into the program after any single call has returned.
  const HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    const DWORD error = GetLastError();
    api.missingError = error != 0 ? error : static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
    return api;
  }
  Resolve(module, "RasSetEntryPropertiesA", api.setEntryProperties);
  Resolve(module, "RasGetEntryPropertiesA", api.getEntryProperties);
  Resolve(module, "RasSetEntryDialParamsA", api.setEntryDialParams);
  Resolve(module, "RasGetEntryDialParamsA", api.getEntryDialParams);
  Resolve(module, "RasDialA", api.dial);
  Resolve(module, "RasGetConnectStatusA", api.getConnectStatus);
  Resolve(module, "RasHangUpA", api.hangUp);
  Resolve(module, "RasValidateEntryNameA", api.validateEntryName);
  Resolve(module, "RasEnumConnectionsA", api.enumConnections);
  Resolve(module, "RasDeleteEntryA", api.deleteEntry);
  Resolve(module, "RasGetProjectionInfoA", api.getProjectionInfo);
  Resolve(module, "RasGetConnectionStatistics", api.getConnectionStatistics);
  Resolve(module, "RasGetErrorStringA", api.getErrorString);
  return api;
}

}  // namespace dezor::win32
