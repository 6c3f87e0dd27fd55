#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

namespace dezor::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

bool Win32FileSystem::DeleteFileIfExists(TextView path) {
  // A path with an embedded NUL would name another file than asked for.
  if (path.empty() || path.find(u'\0') != TextView::npos) return false;
  const Text terminated(path);
  return DeleteFileW(reinterpret_cast<LPCWSTR>(terminated.c_str())) != 0;
}

}  // namespace dezor::win32
