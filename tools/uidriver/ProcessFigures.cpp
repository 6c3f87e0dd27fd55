/*
 * Takes the handle, thread and memory figures of the process behind a window and formats them as
 * one line of text. FiguresOfWindowProcess goes from the window to its process id to an open
 * process, then asks for handles, memory and threads in turn; the first step that fails ends it
 * with a message in `error`. Handles have a second source, a count over the system-wide handle
 * list, and threads are counted in a system-wide snapshot. Nothing is kept between calls.
 */
#include "uidriver/ProcessFigures.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace dezor::uidriver {

namespace {

// Owns one Win32 handle and closes it at the end of its scope; copying is deleted so that no
// handle is closed twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  // Both failure values are needed: OpenProcess returns null, CreateToolhelp32Snapshot returns
  // INVALID_HANDLE_VALUE.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The handles of every process as the system lists them (Wine keeps no
// per-process count, but lists them all).
struct SystemHandleEntry {
  void* object;
  ULONG_PTR processId;
  ULONG_PTR handleValue;
  ULONG grantedAccess;
  USHORT creatorBackTraceIndex;
  USHORT objectTypeIndex;
  ULONG handleAttributes;
  ULONG reserved;
};
struct SystemHandleList {
  ULONG_PTR count;
  ULONG_PTR reserved;
  // Declared with one element, but the query writes `count` of them in a row, beyond the declared
  // end and within the caller's buffer.
  SystemHandleEntry entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

std::optional<DWORD> ListedHandleCount(DWORD processId) {
  using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto query = ntdll ? reinterpret_cast<Query>(
                                 reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
                           : nullptr;
  if (query == nullptr) return std::nullopt;
  std::vector<unsigned char> buffer(1 << 20);
  // The buffer at least doubles after each mismatch, from 1 MiB to at least 128 MiB on the eighth
  // try; if that is still too small, there is no count.
  for (int attempt = 0; attempt < 8; ++attempt) {
    ULONG needed = 0;
    const LONG status =
        query(kSystemExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kStatusInfoLengthMismatch) {
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    // The mismatch status is negative as well, so it has to be handled before this test.
    if (status < 0) return std::nullopt;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    DWORD count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i) {
      if (list->entries[i].processId == processId) ++count;
    }
    return count;
  }
  return std::nullopt;
}

std::optional<DWORD> ThreadCount(DWORD processId) {
  const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot.valid()) return std::nullopt;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof(entry);
  DWORD count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    // The snapshot holds the threads of the whole system, whatever process id it was asked for, so
    // the owner is compared here.
    if (entry.th32OwnerProcessID == processId) ++count;
  }
  return count;
}

}  // namespace

std::optional<ProcessFigures> FiguresOfWindowProcess(HWND window, std::wstring& error) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0) {
    error = L"the window has no process";
    return std::nullopt;
  }
  const Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process.valid()) {
    error = L"cannot open process " + std::to_wstring(processId) + L" (error " +
            std::to_wstring(GetLastError()) + L")";
    return std::nullopt;
  }
  ProcessFigures figures;
  // A count of zero is treated like a failed call and sends the question to the system's handle
  // list; zero from there too is an error.
  if (!GetProcessHandleCount(process.get(), &figures.handles) || figures.handles == 0) {
    const std::optional<DWORD> listed = ListedHandleCount(processId);
    if (!listed || *listed == 0) {
      error = L"no handle count for process " + std::to_wstring(processId);
      return std::nullopt;
    }
    figures.handles = *listed;
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  if (!K32GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                               sizeof(memory))) {
    error = L"no memory figures (error " + std::to_wstring(GetLastError()) + L")";
    return std::nullopt;
  }
  // Where the private usage is not kept, the commit charge is the same figure.
  figures.privateBytes = memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
  figures.workingSet = memory.WorkingSetSize;
  const std::optional<DWORD> threads = ThreadCount(processId);
  // GetLastError still tells why the snapshot failed, because Handle makes no closing call for an
  // invalid handle.
  if (!threads) {
    error = L"no thread snapshot (error " + std::to_wstring(GetLastError()) + L")";
    return std::nullopt;
  }
  figures.threads = *threads;
  return figures;
}

std::wstring FormatProcessFigures(const ProcessFigures& figures) {
  return L"handles=" + std::to_wstring(figures.handles) + L" threads=" + std::to_wstring(figures.threads) +
         L" privatebytes=" + std::to_wstring(figures.privateBytes) + L" workingset=" +
         std::to_wstring(figures.workingSet) + L"\n";
}

}  // namespace dezor::uidriver
