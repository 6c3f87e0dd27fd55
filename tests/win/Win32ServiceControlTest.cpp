// The service-control adapter against the prefix's service control manager,
// with two services of the test's own (a base service and one that depends on
// it, both the test service program) installed for the test and removed after
// it: states, stop and start requests and their errors. Wine's
// EnumDependentServicesW is a stub that lists nothing, so the running
// dependents are read through a stand-in enumerator that answers as Windows
// does (the size first, then the entries), on the real service handle.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32ServiceControl.h"

namespace dezor::win32 {
namespace {

constexpr const wchar_t* kBase = L"DezorTestBase";
constexpr const wchar_t* kDependent = L"DezorTestDependent";
constexpr TextView kBaseName = u"DezorTestBase";
constexpr TextView kDependentName = u"DezorTestDependent";

std::wstring TestServiceCommand() {
  std::wstring path = L"" DEZOR_TEST_SERVICE_EXE;
  return L"\"" + path + L"\"";
}

// Stops (when running) and removes a test service with the raw functions, so
// a run that broke off earlier leaves nothing behind for the next.
void RemoveService(SC_HANDLE manager, const wchar_t* name) {
  const UniqueServiceHandle service(
      OpenServiceW(manager, name, SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE));
  if (!service) return;
  SERVICE_STATUS status{};
  if (QueryServiceStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED) {
    ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    for (int i = 0; i < 100 && QueryServiceStatus(service.get(), &status) &&
                    status.dwCurrentState != SERVICE_STOPPED;
         ++i) {
      Sleep(50);
    }
  }
  DeleteService(service.get());
}

class Win32ServiceControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_.reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ASSERT_TRUE(manager_) << GetLastError();
    RemoveService(manager_.get(), kDependent);
    RemoveService(manager_.get(), kBase);
    const std::wstring command = TestServiceCommand();
    for (const auto& [name, dependencies] :
         {std::pair<const wchar_t*, const wchar_t*>{kBase, nullptr},
          std::pair<const wchar_t*, const wchar_t*>{kDependent, L"DezorTestBase\0"}}) {
      const UniqueServiceHandle created(
          CreateServiceW(manager_.get(), name, name, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                         SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, command.c_str(), nullptr,
                         nullptr, dependencies, nullptr, nullptr));
      ASSERT_TRUE(created) << "cannot install a test service: " << GetLastError();
    }
  }

  void TearDown() override {
    if (!manager_) return;
    RemoveService(manager_.get(), kDependent);
    RemoveService(manager_.get(), kBase);
  }

  // Waits (at most 10 s) until the service reaches the state.
  ServiceState WaitFor(TextView service, ServiceState wanted) {
    ServiceState state = services_.QueryState(service);
    for (int i = 0; i < 200 && state != wanted; ++i) {
      Sleep(50);
      state = services_.QueryState(service);
    }
    return state;
  }

  UniqueServiceHandle manager_;
  Win32ServiceControl services_;
};

TEST_F(Win32ServiceControlTest, StartsAndStopsAServiceAndItsDependents) {
  EXPECT_EQ(services_.QueryState(kBaseName), ServiceState::Stopped);
  EXPECT_TRUE(services_.ActiveDependents(kBaseName).empty());

  EXPECT_EQ(services_.RequestStart(kBaseName), 0u);
  EXPECT_EQ(WaitFor(kBaseName, ServiceState::Running), ServiceState::Running);
  EXPECT_EQ(services_.RequestStart(kBaseName),
            static_cast<std::uint32_t>(ERROR_SERVICE_ALREADY_RUNNING));

  EXPECT_EQ(services_.RequestStart(kDependentName), 0u);
  EXPECT_EQ(WaitFor(kDependentName, ServiceState::Running), ServiceState::Running);

  // The dependent stops first, then the service itself.
  EXPECT_EQ(services_.RequestStop(kDependentName), 0u);
  EXPECT_EQ(WaitFor(kDependentName, ServiceState::Stopped), ServiceState::Stopped);
  EXPECT_EQ(services_.RequestStop(kDependentName),
            static_cast<std::uint32_t>(ERROR_SERVICE_NOT_ACTIVE));
  EXPECT_EQ(services_.RequestStop(kBaseName), 0u);
  EXPECT_EQ(WaitFor(kBaseName, ServiceState::Stopped), ServiceState::Stopped);

  // And back up again, as after the L2TP preparation.
  EXPECT_EQ(services_.RequestStart(kBaseName), 0u);
  EXPECT_EQ(WaitFor(kBaseName, ServiceState::Running), ServiceState::Running);
}

// What the stand-in enumerator was asked, and the dependents it lists: an
// outer dependent before the inner one, as Windows orders them (those that
// must stop first come first).
struct EnumeratorLog {
  std::vector<DWORD> states;
  int calls = 0;
  bool gotAService = true;
};
EnumeratorLog* enumeratorLog = nullptr;

BOOL WINAPI StandinEnumDependents(SC_HANDLE service, DWORD state, LPENUM_SERVICE_STATUSW entries,
                                  DWORD size, LPDWORD needed, LPDWORD count) {
  ++enumeratorLog->calls;
  enumeratorLog->states.push_back(state);
  enumeratorLog->gotAService = enumeratorLog->gotAService && service != nullptr;
  static const wchar_t* const names[] = {L"DezorTestOuter", L"DezorTestDependent"};
  DWORD bytes = sizeof(ENUM_SERVICE_STATUSW) * 2;
  for (const wchar_t* name : names) {
    bytes += static_cast<DWORD>((wcslen(name) + 1) * 2 * sizeof(wchar_t));
  }
  *count = 0;
  if (!entries || size < bytes) {
    *needed = bytes;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  auto* text = reinterpret_cast<wchar_t*>(entries + 2);
  for (int i = 0; i < 2; ++i) {
    entries[i] = {};
    entries[i].lpServiceName = text;
    wcscpy(text, names[i]);
    text += wcslen(names[i]) + 1;
    entries[i].lpDisplayName = text;
    wcscpy(text, names[i]);
    text += wcslen(names[i]) + 1;
    entries[i].ServiceStatus.dwCurrentState = SERVICE_RUNNING;
  }
  *count = 2;
  return TRUE;
}

TEST_F(Win32ServiceControlTest, ListsTheRunningDependentsInTheSystemsOrder) {
  EnumeratorLog log;
  enumeratorLog = &log;
  Win32ServiceControl services(StandinEnumDependents);
  EXPECT_EQ(services.ActiveDependents(kBaseName),
            (std::vector<Text>{u"DezorTestOuter", u"DezorTestDependent"}));
  EXPECT_EQ(log.calls, 2);
  EXPECT_EQ(log.states, (std::vector<DWORD>{SERVICE_ACTIVE, SERVICE_ACTIVE}));
  EXPECT_TRUE(log.gotAService) << "called with an open service handle";

  // A service that cannot be opened is never enumerated.
  log.calls = 0;
  EXPECT_TRUE(services.ActiveDependents(u"DezorNoSuchService").empty());
  EXPECT_EQ(log.calls, 0);
  enumeratorLog = nullptr;
}

TEST(Win32ServiceControlMissingTest, AServiceThatDoesNotExist) {
  Win32ServiceControl services;
  for (const TextView name : {TextView(u"DezorNoSuchService"), TextView(u"")}) {
    EXPECT_EQ(services.QueryState(name), ServiceState::Missing);
    EXPECT_TRUE(services.ActiveDependents(name).empty());
  }
  EXPECT_EQ(services.RequestStart(u"DezorNoSuchService"),
            static_cast<std::uint32_t>(ERROR_SERVICE_DOES_NOT_EXIST));
  EXPECT_EQ(services.RequestStop(u"DezorNoSuchService"),
            static_cast<std::uint32_t>(ERROR_SERVICE_DOES_NOT_EXIST));
}

}  // namespace
}  // namespace dezor::win32
