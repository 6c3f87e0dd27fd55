// Win32ProcessExit ends a process at once, with the requested code, even when
// a thread is blocked and a destructor would wait for it (see the test program).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace dezor::win32 {
namespace {

std::wstring Wide(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

TEST(Win32ProcessExitTest, EndsTheProcessAtOnceWithTheCodeWhileAThreadIsBlocked) {
  for (const int code : {0, 7}) {
    SCOPED_TRACE(code);
    const std::wstring program = Wide(DEZOR_PROCESS_EXIT_TESTAPP_EXE);
    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(code);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process))
        << "error " << GetLastError();
    // Far more than the program needs to start and end; it would never end
    // if anything waited for its blocked thread.
    const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    DWORD exitCode = 12345;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the process did not end";
    EXPECT_EQ(exitCode, static_cast<DWORD>(code));
  }
}

}  // namespace
}  // namespace dezor::win32
