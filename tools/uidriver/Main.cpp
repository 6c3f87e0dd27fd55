// dezor-uidriver.exe: drives another program's windows for end-to-end tests,
// one command per invocation. Exit code 0 on success; otherwise a message on
// standard error. Output is UTF-8.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  // The same bytes whether the output goes to a console, a file or a pipe.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const std::vector<std::wstring> arguments(argv + 1, argv + argc);
  const dezor::uidriver::CommandResult result = dezor::uidriver::RunCommand(arguments);
  Write(stdout, result.output);
  if (!result.error.empty()) Write(stderr, L"dezor-uidriver: " + result.error + L'\n');
  return result.exitCode;
}
