// The browser-data adapter against the prefix's Windows Internet functions:
// the cookie folder's "*.txt" files go and its other files stay, the session's
// cookies go, every URL cache entry made with the cache functions goes, and an
// empty cache ends the walk at once.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <wininet.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Win32BrowserData.h"

namespace dezor::win32 {
namespace {

std::wstring CookieFolder() {
  wchar_t path[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COOKIES | CSIDL_FLAG_CREATE, nullptr,
                             SHGFP_TYPE_CURRENT, path),
            S_OK);
  return path;
}

void WriteTestFile(const std::wstring& path, const char* content) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  ::WriteFile(file, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
  CloseHandle(file);
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Win32BrowserDataTest, DeletesTheCookieFilesAndKeepsTheRest) {
  const std::wstring folder = CookieFolder();
  ASSERT_FALSE(folder.empty());
  const std::vector<std::wstring> cookies = {folder + L"\\user@dezor.test[1].txt",
                                             folder + L"\\user@example.test[2].txt"};
  const std::wstring other = folder + L"\\index.dat";
  for (const auto& path : cookies) WriteTestFile(path, "id\n42\ndezor.test/\n");
  WriteTestFile(other, "kept");

  Win32BrowserData browser;
  EXPECT_TRUE(browser.ClearIeCookies());
  for (const auto& path : cookies) EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(Exists(other));

  // A folder without cookie files: nothing to delete, and nothing else goes.
  EXPECT_TRUE(browser.ClearIeCookies());
  EXPECT_TRUE(Exists(other));
  DeleteFileW(other.c_str());
}

TEST(Win32BrowserDataTest, EndsTheSessionsCookies) {
  const wchar_t* url = L"http://dezor.test/";
  ASSERT_TRUE(InternetSetCookieW(url, L"session", L"1")) << GetLastError();
  wchar_t value[256] = {};
  DWORD size = ARRAYSIZE(value);
  ASSERT_TRUE(InternetGetCookieW(url, nullptr, value, &size));

  Win32BrowserData browser;
  EXPECT_TRUE(browser.ClearIeCookies());
  size = ARRAYSIZE(value);
  EXPECT_FALSE(InternetGetCookieW(url, nullptr, value, &size)) << "still there: " << value;
}

// Adds an entry to the URL cache with the cache functions, as a browser does.
void AddCacheEntry(const std::wstring& url) {
  wchar_t file[MAX_PATH] = {};
  ASSERT_TRUE(CreateUrlCacheEntryW(url.c_str(), 0, L"htm", file, 0)) << GetLastError();
  WriteTestFile(file, "<html>cached</html>");
  const FILETIME never{};
  ASSERT_TRUE(CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0,
                                   nullptr, nullptr))
      << GetLastError();
}

bool InCache(const std::wstring& url) {
  DWORD size = 0;
  if (GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size)) return true;
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

std::wstring CachedUrl(int i) { return L"http://dezor.test/page" + std::to_wstring(i) + L".htm"; }

TEST(Win32BrowserDataTest, DeletesEveryCacheEntry) {
  for (int i = 0; i < 20; ++i) AddCacheEntry(CachedUrl(i));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(InCache(CachedUrl(i))) << i;

  Win32BrowserData browser;
  EXPECT_TRUE(browser.ClearIeCache());
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(InCache(CachedUrl(i))) << i;

  // Now empty: the first lookup finds nothing and the walk ends there.
  DWORD size = 0;
  EXPECT_EQ(FindFirstUrlCacheEntryW(nullptr, nullptr, &size), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_TRUE(browser.ClearIeCache());
}

}  // namespace
}  // namespace dezor::win32
