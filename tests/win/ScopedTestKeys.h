#pragma once
// Registry keys of one test, unique to the process and removed again with
// everything below them. The Wine prefix is shared, so tests never touch the
// client's own keys.
#include <windows.h>

#include <string>

#include "core/base/Text.h"

namespace dezor::test {

class ScopedTestKeys {
 public:
  ScopedTestKeys() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    suffix_ = std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(static_cast<unsigned long long>(counter.QuadPart));
  }
  ~ScopedTestKeys() {
    DeleteTree(HKEY_CURRENT_USER, L"Software\\DezorTest", UserLeaf(), 0);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\DezorTest");  // only when empty
    DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE", MachineLeaf(), KEY_WOW64_32KEY);
    DeleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE", MachineLeaf(), KEY_WOW64_64KEY);
  }
  ScopedTestKeys(const ScopedTestKeys&) = delete;
  ScopedTestKeys& operator=(const ScopedTestKeys&) = delete;

  std::wstring UserLeaf() const { return L"Run-" + suffix_; }
  std::wstring MachineLeaf() const { return L"DezorTest-" + suffix_; }
  // Below HKEY_CURRENT_USER.
  std::wstring UserPath() const { return L"Software\\DezorTest\\" + UserLeaf(); }
  // Below HKEY_LOCAL_MACHINE.
  std::wstring MachinePath() const { return L"SOFTWARE\\" + MachineLeaf(); }

  static Text ToText(const std::wstring& wide) { return Text(wide.begin(), wide.end()); }

 private:
  static void DeleteTree(HKEY root, const wchar_t* parent, const std::wstring& leaf, REGSAM view) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, parent, 0, KEY_ALL_ACCESS | view, &handle) != ERROR_SUCCESS) return;
    RegDeleteTreeW(handle, leaf.c_str());
    RegDeleteKeyExW(handle, leaf.c_str(), view, 0);
    RegCloseKey(handle);
  }

  std::wstring suffix_;
};

// Whether this Windows keeps a separate 32-bit registry view (64-bit Windows).
inline bool HasSeparate32BitView() {
#if defined(_WIN64)
  return true;
#else
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

}  // namespace dezor::test
