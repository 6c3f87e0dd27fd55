// dezor-uidriver.exe: drives another program's windows for end-to-end tests,
// one command per invocation. Exit code 0 on success; otherwise a message on
// standard error, also when the driver itself fails (an exception, a crash).
// Output is UTF-8.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "uidriver/Commands.h"

namespace {

void Write(FILE* stream, const std::wstring& text) {
  if (text.empty()) return;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

std::wstring Hex(std::uintptr_t value) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return L"0x" + digits;
}

// A crash says where it happened, and the driver ends with the failure's exit
// code rather than waiting in the system's crash handling.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  Write(stderr, L"dezor-uidriver: crashed: exception " + Hex(record.ExceptionCode) + L" at " +
                    Hex(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress)) + L'\n');
  ExitProcess(dezor::uidriver::kCommandFailed);
}

dezor::uidriver::CommandResult Run(const std::vector<std::wstring>& arguments) {
  try {
    return dezor::uidriver::RunCommand(arguments);
  } catch (const std::exception& failure) {
    const std::string what = failure.what();
    return {dezor::uidriver::kCommandFailed, {},
            L"the command failed: " + std::wstring(what.begin(), what.end())};
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(&ReportCrash);
  SetConsoleOutputCP(CP_UTF8);
  // The same bytes whether the output goes to a console, a file or a pipe.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const std::vector<std::wstring> arguments(argv + 1, argv + argc);
  const dezor::uidriver::CommandResult result = Run(arguments);
  Write(stdout, result.output);
  if (!result.error.empty()) Write(stderr, L"dezor-uidriver: " + result.error + L'\n');
  return result.exitCode;
}
