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
#include <cwchar>
#include <vector>

#include "core/protocol/SystemFacts.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Ipv4Resolver.h"

namespace dezor::win32 {

namespace {

// Calls `query(buffer, &size)` until the buffer is large enough; the buffer is
// 8-byte aligned for the IP Helper tables. Empty on failure.
template <typename Query>
std::vector<std::uint64_t> QueryTable(Query query, DWORD tooSmall) {
  ULONG size = 0;
  std::vector<std::uint64_t> buffer;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the table may grow between calls
    const DWORD rc = query(buffer.empty() ? nullptr : buffer.data(), &size);
    if (rc == NO_ERROR) return buffer.empty() ? std::vector<std::uint64_t>() : buffer;
    if (rc != tooSmall || size == 0) return {};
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
  return Text(buffer, buffer + length);
}

Text Win32SystemFacts::CurrentUserSid() {
  UniqueKernelHandle token;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Out())) {
    if (GetLastError() != ERROR_NO_TOKEN) return Text();
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Out())) return Text();
  }
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return Text();
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return Text();
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return Text();

  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text) || text == nullptr) return Text();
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
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); adapter;
       adapter = adapter->Next) {
    const UINT length = std::min<UINT>(adapter->AddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
    adapters.push_back({AsciiToText(adapter->GatewayList.IpAddress.String),
                        FormatMacAddress(std::span<const std::uint8_t>(adapter->Address, length))});
  }
  return adapters;
}

}  // namespace dezor::win32
