#pragma once
// The local service control manager. Each call opens the manager and the
// service with only the access that call needs (connect; query status,
// enumerate dependents, stop or start) and closes both before it returns, so
// nothing is held between the L2TP preparation's steps.
#include <windows.h>

#include "core/ports/ServiceControlPort.h"

namespace dezor::win32 {

class Win32ServiceControl final : public ServiceControlPort {
 public:
  using EnumDependentServicesFn = BOOL(WINAPI*)(SC_HANDLE, DWORD, LPENUM_SERVICE_STATUSW, DWORD,
                                                LPDWORD, LPDWORD);

  Win32ServiceControl() = default;
  // Running dependents listed by the given function instead of the system's
  // EnumDependentServicesW (which Wine leaves as a stub that lists none).
  explicit Win32ServiceControl(EnumDependentServicesFn enumerateDependents)
      : enumerateDependents_(enumerateDependents) {}

  // A service that does not exist (or whose name is not a service name) is
  // Missing; one that cannot be opened for another reason (access) is Other.
  ServiceState QueryState(TextView service) override;
  // Empty when the service cannot be opened or has no running dependents.
  std::vector<Text> ActiveDependents(TextView service) override;
  std::uint32_t RequestStop(TextView service) override;
  std::uint32_t RequestStart(TextView service) override;

 private:
  EnumDependentServicesFn enumerateDependents_ = EnumDependentServicesW;
};

}  // namespace dezor::win32
