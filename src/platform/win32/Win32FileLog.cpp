/*
 * Appends formatted lines to a size-limited log file, keeping one predecessor. The constructor
 * fixes both paths, and an empty path_ turns writing off. Write formats a line, then holds mutex_
 * while Append checks the folder, opens the file, rotates it if needed, writes and closes it, so
 * no handle outlives a call.
 */
#include "platform/win32/Win32FileLog.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include "core/diagnostics/LogLineFormat.h"

namespace dezor::win32 {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr std::uint64_t kBomBytes = 3;

LPCWSTR Wide(const Text& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

LogTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
          now.wMilliseconds};
}

// Creates the folder and any missing parents; true when it exists afterwards.
bool EnsureFolder(const Text& folder) {
  const DWORD attributes = GetFileAttributesW(Wide(folder));
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // Parents come first: for "C:\a\b" the call recurses on "C:\a", whose slash follows the colon,
  // so the recursion ends there and both folders are created on the way back.
  const std::size_t slash = folder.find_last_of(u"\\/");
  if (slash != Text::npos && slash > 0 && folder[slash - 1] != u':' &&
      !EnsureFolder(folder.substr(0, slash))) {
    return false;
  }
  // ERROR_ALREADY_EXISTS covers a folder that someone else created after the attribute check.
  return CreateDirectoryW(Wide(folder), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Append access puts each write at the current end of the file without a seek.
HANDLE OpenForAppend(const Text& path) {
  return CreateFileW(Wide(path), FILE_APPEND_DATA,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::uint64_t SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

bool WriteAll(HANDLE file, const char* data, std::size_t size) {
  DWORD written = 0;
  return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

}  // namespace

Win32FileLog::Win32FileLog(Text folder) : folder_(std::move(folder)) {
  // "C:\Logs\\" becomes "C:\Logs", so the joined paths hold a single separator.
  while (!folder_.empty() && (folder_.back() == u'\\' || folder_.back() == u'/')) {
    folder_.pop_back();
  }
  // A NUL would cut the path short in the Windows calls, so such a folder disables the log.
  if (folder_.empty() || folder_.find(u'\0') != Text::npos) {
    folder_.clear();
    return;
  }
  path_ = folder_ + u"\\dezor.log";
  oldPath_ = folder_ + u"\\dezor.old.log";
}

Text Win32FileLog::DefaultFolder() {
  PWSTR appData = nullptr;
  Text folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &appData)) && appData) {
    const std::wstring base(appData);
    folder.assign(base.begin(), base.end());
  }
  CoTaskMemFree(appData);
  if (folder.empty()) return {};
  return folder + u"\\Dezor";
}

void Win32FileLog::Write(LogLevel level, std::string_view area, TextView message) {
  if (path_.empty()) return;
  try {
    // The time is taken before the lock, so lines of competing threads may land slightly out of
    // time order.
    const std::string line = FormatLogLine(LocalNow(), level, area, message);
    std::lock_guard lock(mutex_);
    Append(line);
  } catch (...) {
    // Out of memory while formatting: the line is lost, the client goes on.
  }
}

void Win32FileLog::Append(const std::string& line) {
  if (!EnsureFolder(folder_)) return;
  HANDLE file = OpenForAppend(path_);
  if (file == INVALID_HANDLE_VALUE) return;
  std::uint64_t size = SizeOf(file);
  // With 1,048,500 bytes in the file, a 100-byte line exceeds 1,048,576 and rotates. A file
  // holding no more than the mark is not rotated, however long the line.
  if (size > kBomBytes && size + line.size() > kRotateBytes) {
    // An open handle follows the renamed file, so keeping it would send the line to the old log.
    CloseHandle(file);
    if (!MoveFileExW(Wide(path_), Wide(oldPath_), MOVEFILE_REPLACE_EXISTING)) {
      // The old file could not be replaced (held open without sharing): the
      // current one is started afresh rather than grown past the limit.
      file = CreateFileW(Wide(path_), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    } else {
      file = OpenForAppend(path_);
    }
    if (file == INVALID_HANDLE_VALUE) return;
    size = SizeOf(file);
  }
  if (size == 0) WriteAll(file, kUtf8Bom, kBomBytes);
  WriteAll(file, line.data(), line.size());
  CloseHandle(file);
}

}  // namespace dezor::win32
