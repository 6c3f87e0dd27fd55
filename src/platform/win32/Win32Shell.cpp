#include "platform/win32/Win32Shell.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace dezor::win32 {

bool Win32Shell::OpenAddress(TextView address) {
  // An empty address would open the current folder; an embedded NUL would
  // silently open a shorter address than the one asked for.
  if (address.empty() || address.find(u'\0') != TextView::npos) return false;
  const std::wstring target(address.begin(), address.end());
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // smaller values are error codes
}

}  // namespace dezor::win32
