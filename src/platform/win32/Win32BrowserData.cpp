#include "platform/win32/Win32BrowserData.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dezor::win32 {

namespace {

// The cookie folder as a file-system path; empty when it cannot be resolved.
std::wstring CookieFolder() {
  PIDLIST_ABSOLUTE location = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_COOKIES, &location)) || !location) {
    return {};
  }
  wchar_t path[MAX_PATH] = {};
  const BOOL resolved = SHGetPathFromIDListW(location, path);
  CoTaskMemFree(location);
  return resolved ? std::wstring(path) : std::wstring();
}

// One entry of the URL cache, read into a buffer of the size the lookup named.
class CacheEntryBuffer {
 public:
  INTERNET_CACHE_ENTRY_INFOW* Allocate(DWORD size) {
    storage_.assign(size / sizeof(std::uint64_t) + 1, 0);
    return Entry();
  }
  DWORD Size() const { return static_cast<DWORD>(storage_.size() * sizeof(std::uint64_t)); }
  INTERNET_CACHE_ENTRY_INFOW* Entry() {
    return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(storage_.data());
  }

 private:
  std::vector<std::uint64_t> storage_;
};

// Deletes the entry by its source address; a failure (an entry in use) only
// skips it.
void DeleteEntry(const INTERNET_CACHE_ENTRY_INFOW& entry) {
  if (entry.lpszSourceUrlName) DeleteUrlCacheEntryW(entry.lpszSourceUrlName);
}

}  // namespace

bool Win32BrowserData::ClearIeCookies() {
  // Drops the session cookies the Internet functions hold in memory.
  InternetSetOptionW(nullptr, INTERNET_OPTION_END_BROWSER_SESSION, nullptr, 0);
  const std::wstring folder = CookieFolder();
  // Without a cookie folder there are no cookie files: the cache comes next.
  if (folder.empty()) return true;
  // The shell's list of sources ends with an extra terminating null.
  std::wstring sources = folder;
  if (sources.back() != L'\\') sources += L'\\';
  sources += L"*.txt";
  sources.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = sources.c_str();
  operation.fFlags = FOF_NOCONFIRMATION;
  // A folder without cookie files, or files that cannot be deleted, are not a
  // failure of the operation: there is nothing more to do either way.
  SHFileOperationW(&operation);
  return true;
}

// A lookup the system refuses ends the walk, not the IP change it is part of:
// the entries deleted so far stay deleted, and the rest is tried next time.
bool Win32BrowserData::ClearIeCache() {
  CacheEntryBuffer buffer;
  DWORD size = 0;
  if (HANDLE unexpected = FindFirstUrlCacheEntryW(nullptr, nullptr, &size)) {
    FindCloseUrlCache(unexpected);  // an entry cannot fit no buffer
    return true;
  }
  DWORD error = GetLastError();
  if (error != ERROR_INSUFFICIENT_BUFFER) return true;  // an empty cache, or none to read
  buffer.Allocate(size);
  size = buffer.Size();
  HANDLE walk = FindFirstUrlCacheEntryW(nullptr, buffer.Entry(), &size);
  if (!walk) return true;
  DeleteEntry(*buffer.Entry());

  for (;;) {
    size = 0;
    if (FindNextUrlCacheEntryW(walk, nullptr, &size)) {
      error = ERROR_INVALID_DATA;  // an entry cannot fit no buffer
      break;
    }
    error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER) break;
    buffer.Allocate(size);
    size = buffer.Size();
    // When the entry changed in between, the next size query names it again.
    if (FindNextUrlCacheEntryW(walk, buffer.Entry(), &size)) DeleteEntry(*buffer.Entry());
  }
  FindCloseUrlCache(walk);
  return true;
}

}  // namespace dezor::win32
