/*
 * Queries, stops and starts local services and lists their active dependents. Each method goes
 * through OpenLocalService with the one access right it needs, then either uses the handle or
 * turns the stored error into its own kind of answer. Stop and start only pass the request on, so
 * a caller that needs the final state has to follow it with QueryState.
 */
#include "platform/win32/Win32ServiceControl.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32Handles.h"

namespace dezor::win32 {

namespace {

// An open service, or the error that kept it closed.
struct OpenedService {
  UniqueServiceHandle handle;
  DWORD error = NO_ERROR;
};

OpenedService OpenLocalService(TextView name, DWORD access) {
  OpenedService opened;
  // The manager handle closes when this function returns; the service handle stays valid without
  // it.
  const UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) {
    opened.error = GetLastError();
    return opened;
  }
  const std::wstring wide(name.begin(), name.end());
  opened.handle.reset(OpenServiceW(manager.get(), wide.c_str(), access));
  // The error is taken at once, before another system call can replace it.
  if (!opened.handle) opened.error = GetLastError();
  return opened;
}

Text TextOf(const wchar_t* wide) {
  if (!wide) return {};
  const std::wstring_view view(wide);
  return Text(view.begin(), view.end());
}

}  // namespace

ServiceState Win32ServiceControl::QueryState(TextView service) {
  const OpenedService opened = OpenLocalService(service, SERVICE_QUERY_STATUS);
  if (!opened.handle) {
    // Only these two errors mean that there is no such service; a refused access, for instance,
    // must not be taken for a missing one.
    return opened.error == ERROR_SERVICE_DOES_NOT_EXIST || opened.error == ERROR_INVALID_NAME
               ? ServiceState::Missing
               : ServiceState::Other;
  }
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(opened.handle.get(), &status)) return ServiceState::Other;
  switch (status.dwCurrentState) {
    case SERVICE_STOPPED:
      return ServiceState::Stopped;
    case SERVICE_START_PENDING:
      return ServiceState::StartPending;
    case SERVICE_STOP_PENDING:
      return ServiceState::StopPending;
    case SERVICE_RUNNING:
      return ServiceState::Running;
    // Paused and the pause or continue transitions end up here.
    default:
      return ServiceState::Other;
  }
}

std::vector<Text> Win32ServiceControl::ActiveDependents(TextView service) {
  std::vector<Text> names;
  const OpenedService opened = OpenLocalService(service, SERVICE_ENUMERATE_DEPENDENTS);
  if (!opened.handle) return names;
  DWORD needed = 0;
  DWORD count = 0;
  // Success without a buffer means there was nothing to list; otherwise `needed` now holds the
  // size to allocate.
  if (enumerateDependents_(opened.handle.get(), SERVICE_ACTIVE, nullptr, 0, &needed, &count)) {
    return names;  // none
  }
  DWORD error = GetLastError();
  // The list may grow between two calls: ask again with the new size.
  std::vector<std::uint64_t> buffer;
  for (int attempt = 0; attempt < 4 && error == ERROR_MORE_DATA; ++attempt) {
    // The 64-bit units align the entries' pointers, and the added unit covers the remainder: 100
    // bytes needed gives 13 units, 104 bytes.
    buffer.assign(needed / sizeof(std::uint64_t) + 1, 0);
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
    auto* entries = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
    if (enumerateDependents_(opened.handle.get(), SERVICE_ACTIVE, entries, size, &needed, &count)) {
      // The names point into `buffer`, so they are copied before it goes away.
      for (DWORD i = 0; i < count; ++i) names.push_back(TextOf(entries[i].lpServiceName));
      return names;
    }
    error = GetLastError();
  }
  // An enumeration that fails, or still does not fit after four tries, gives the same empty list
  // as no dependents.
  return names;
}

std::uint32_t Win32ServiceControl::RequestStop(TextView service) {
  const OpenedService opened = OpenLocalService(service, SERVICE_STOP);
  if (!opened.handle) return opened.error;
  SERVICE_STATUS status{};
  // NO_ERROR means the service accepted the control; it may still be in StopPending.
  return ControlService(opened.handle.get(), SERVICE_CONTROL_STOP, &status) ? NO_ERROR
                                                                            : GetLastError();
}

std::uint32_t Win32ServiceControl::RequestStart(TextView service) {
  const OpenedService opened = OpenLocalService(service, SERVICE_START);
  if (!opened.handle) return opened.error;
  // Returns while the service may still be starting. A service that already runs gives
  // ERROR_SERVICE_ALREADY_RUNNING, not NO_ERROR.
  return StartServiceW(opened.handle.get(), 0, nullptr) ? NO_ERROR : GetLastError();
}

}  // namespace dezor::win32
