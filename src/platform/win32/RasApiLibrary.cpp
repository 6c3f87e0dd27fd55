/*
 * Finds the RAS library in the system folder, loads it and looks up its functions by name into a
 * plain table. LoadSystem settles the path and LoadFrom does the rest; both report failure through
 * missingError in the returned table instead of throwing.
 */
#include "platform/win32/RasApiLibrary.h"

#include "platform/win32/SystemLibrary.h"

namespace dezor::win32 {

RasApiLibrary RasApiLibrary::LoadSystem() {
  const std::optional<std::wstring> path = SystemLibraryPath(L"rasapi32.dll");
  if (!path) {
    RasApiLibrary none;
    // No path means nothing was loaded, so the default code for a missing function would mislead
    // here.
    none.missingError = ERROR_MOD_NOT_FOUND;
    return none;
  }
  return LoadFrom(*path);
}

RasApiLibrary RasApiLibrary::LoadFrom(const std::wstring& path) {
  RasApiLibrary api;
  // The library stays loaded for the life of the process: RAS threads run its
  // code and call back into the program after any single call has returned.
  const HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    const DWORD error = GetLastError();
    // A 0 would read as success to a caller that passes the code on, so it becomes
    // ERROR_MOD_NOT_FOUND.
    api.missingError = error != 0 ? error : static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
    return api;
  }
  ResolveExport(module, "RasSetEntryPropertiesA", api.setEntryProperties);
  ResolveExport(module, "RasGetEntryPropertiesA", api.getEntryProperties);
  ResolveExport(module, "RasSetEntryDialParamsA", api.setEntryDialParams);
  ResolveExport(module, "RasGetEntryDialParamsA", api.getEntryDialParams);
  ResolveExport(module, "RasDialA", api.dial);
  ResolveExport(module, "RasGetConnectStatusA", api.getConnectStatus);
  ResolveExport(module, "RasHangUpA", api.hangUp);
  ResolveExport(module, "RasValidateEntryNameA", api.validateEntryName);
  ResolveExport(module, "RasEnumConnectionsA", api.enumConnections);
  ResolveExport(module, "RasDeleteEntryA", api.deleteEntry);
  ResolveExport(module, "RasGetProjectionInfoA", api.getProjectionInfo);
  // This function is exported under a single name for both character sets, so it takes no A
  // suffix.
  ResolveExport(module, "RasGetConnectionStatistics", api.getConnectionStatistics);
  ResolveExport(module, "RasGetErrorStringA", api.getErrorString);
  return api;
}

}  // namespace dezor::win32
