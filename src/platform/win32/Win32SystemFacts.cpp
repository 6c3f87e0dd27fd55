/*
 * Gathers facts about the machine and the current user from separate system interfaces: name, SID,
 * first route, adapters, Windows version and boot time. The methods are independent of each other
 * and keep nothing between calls. The two IP Helper reads share QueryTable, which handles their
 * size negotiation. A fact that cannot be read comes back empty, false or 0 instead of as an
 * error, so callers cannot learn the cause here.
 */
#include "platform/win32/Win32SystemFacts.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <sddl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <cwchar>
#include <vector>

#include "core/protocol/SystemFacts.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Ipv4Resolver.h"

namespace dezor::win32 {

namespace {

// Calls `query(buffer, &size)` until the buffer is large enough; the buffer is
// 8-byte aligned for the IP Helper tables. Empty on failure.
template <typename Query>
std::vector<std::uint64_t> QueryTable(Query query, DWORD tooSmall) {
  // A size of 0 with a null buffer makes the first call a pure size query, leaving up to three
  // reads with a buffer.
  ULONG size = 0;
  std::vector<std::uint64_t> buffer;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the table may grow between calls
    const DWORD rc = query(buffer.empty() ? nullptr : buffer.data(), &size);
    // Success before a buffer exists means the table has no data to return.
    if (rc == NO_ERROR) return buffer.empty() ? std::vector<std::uint64_t>() : buffer;
    if (rc != tooSmall || size == 0) return {};
    // Rounds up to whole units: 20 bytes gives 3 units, 24 bytes. `size` keeps the reported 20,
    // which the buffer always covers.
    buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
  }
  return {};
}

std::array<std::uint8_t, 4> AddressBytes(DWORD networkOrder) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &networkOrder, bytes.size());
  return bytes;
}

template <std::size_t N>
Text AsciiToText(const char (&ascii)[N]) {
  // Stops at the terminator, or at N when the array is filled without one.
  return Text(ascii, ascii + strnlen(ascii, N));
}

}  // namespace

std::optional<Text> Win32SystemFacts::ResolveHostIPv4(TextView hostName) {
  return ResolveFirstIPv4Text(hostName);
}

bool Win32SystemFacts::IsWindows64() {
#if defined(_WIN64)
  return true;
#else
  // A 32-bit build can run on either kind of Windows; only under WOW64 is the native processor
  // worth asking for, since GetSystemInfo would describe the emulated one.
  BOOL emulated = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &emulated) || !emulated) return false;
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
#endif
}

Text Win32SystemFacts::ComputerNameText() {
  wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];  // 16 characters
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(buffer, &length)) return Text();
  // On success `length` no longer counts the terminator, so it marks the end of the name.
  return Text(buffer, buffer + length);
}

Text Win32SystemFacts::CurrentUserSid() {
  UniqueKernelHandle token;
  // An impersonating thread has its own token, and its user takes precedence. Only ERROR_NO_TOKEN
  // leads to the process token; after another failure that token could name the wrong user.
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Out())) {
    if (GetLastError() != ERROR_NO_TOKEN) return Text();
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Out())) return Text();
  }
  DWORD size = 0;
  // Expected to fail; it is called only to learn the size, which a SID's variable length makes
  // necessary.
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return Text();
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return Text();
  // The SID lies inside `buffer`, which must therefore outlive its use below.
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return Text();

  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text) || text == nullptr) return Text();
  // The system allocates the string with LocalAlloc; the owner frees it after the return value has
  // been copied.
  const UniqueLocalMemory owner(text);
  return Text(text, text + wcslen(text));
}

Text Win32SystemFacts::FirstRouteNextHop() {
  // Sorted by destination, so a default route (0.0.0.0) comes first.
  const auto buffer = QueryTable(
      [](void* table, ULONG* size) {
        return GetIpForwardTable(static_cast<PMIB_IPFORWARDTABLE>(table), size, TRUE);
      },
      ERROR_INSUFFICIENT_BUFFER);
  if (buffer.empty()) return Text();
  const auto* table = reinterpret_cast<const MIB_IPFORWARDTABLE*>(buffer.data());
  if (table->dwNumEntries == 0) return Text();
  // The next hop is already in network order, as AddressBytes expects.
  return FormatIPv4(AddressBytes(table->table[0].dwForwardNextHop));
}

std::vector<AdapterFacts> Win32SystemFacts::Adapters() {
  const auto buffer = QueryTable(
      [](void* list, ULONG* size) {
        return GetAdaptersInfo(static_cast<PIP_ADAPTER_INFO>(list), size);
      },
      ERROR_BUFFER_OVERFLOW);
  std::vector<AdapterFacts> adapters;
  if (buffer.empty()) return adapters;
  // The records are linked by pointers into `buffer`, so the walk must end before it is released.
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); adapter;
       adapter = adapter->Next) {
    // The reported length is capped at the array's size so that the span stays inside Address.
    const UINT length = std::min<UINT>(adapter->AddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    // Only the first entry of the gateway list is taken.
    adapters.push_back({AsciiToText(adapter->GatewayList.IpAddress.String),
                        FormatMacAddress(std::span<const std::uint8_t>(adapter->Address, length))});
  }
  return adapters;
}

Text Win32SystemFacts::WindowsVersion() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  RtlGetVersionFn rtlGetVersion = nullptr;
  // RtlGetVersion reports the running system's version, whereas GetVersionEx may answer with an
  // older one for a program whose manifest does not name the newer Windows.
  if (const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) ResolveExport(ntdll, "RtlGetVersion", rtlGetVersion);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return Text();
  std::string number = std::to_string(info.dwMajorVersion);
  number += '.';
  number += std::to_string(info.dwMinorVersion);
  number += " build ";
  number += std::to_string(info.dwBuildNumber);
  // Version 10.0 with build 19045 reads "Windows 10.0 build 19045"; a service pack text, if there
  // is one, follows after a space.
  Text version = u"Windows ";
  version.append(number.begin(), number.end());
  const std::size_t servicePack = wcsnlen(info.szCSDVersion, std::size(info.szCSDVersion));
  if (servicePack > 0) {
    version += u' ';
    version.append(info.szCSDVersion, info.szCSDVersion + servicePack);
  }
  return version;
}

// The boot moment in Unix seconds, as the current time less the uptime: 1,700,000,000 less 3,600
// gives 1,699,996,400. Both are cut to whole seconds, so two calls may differ by one, and setting
// the clock moves the result.
std::uint64_t Win32SystemFacts::BootTime() {
  // 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
  constexpr std::uint64_t kUnixEpoch = 116'444'736'000'000'000ull;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // The subtraction is unsigned, so a clock set before 1970 would wrap to a huge number.
  if (ticks < kUnixEpoch) return 0;
  const std::uint64_t seconds = (ticks - kUnixEpoch) / 10'000'000;
  const std::uint64_t sinceBoot = GetTickCount64() / 1000;
  return seconds > sinceBoot ? seconds - sinceBoot : 0;
}

}  // namespace dezor::win32
