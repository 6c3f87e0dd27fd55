#pragma once
// Loading a system DLL by its full path in the system folder (never through
// the search path, where a planted copy beside the program would win), and
// taking its exports by name.
#include <windows.h>

#include <optional>
#include <string>

namespace dezor::win32 {

// "<system folder>\<fileName>"; nullopt when the folder cannot be read.
inline std::optional<std::wstring> SystemLibraryPath(const wchar_t* fileName) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return std::wstring(folder, length) + L"\\" + fileName;
}

// The export `name` of `module` as a function pointer; null when missing.
template <typename Fn>
void ResolveExport(HMODULE module, const char* name, Fn& function) {
  function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace dezor::win32
