#include "platform/win32/Win32SystemFacts.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/SystemFacts.h"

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

class TokenHandle {
 public:
  ~TokenHandle() {
    if (handle_) CloseHandle(handle_);
  }
  HANDLE* Out() { return &handle_; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace

std::optional<Text> Win32SystemFacts::ResolveHostIPv4(TextView hostName) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return std::nullopt;
  std::optional<Text> address;
  const std::wstring name(hostName.begin(), hostName.end());
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  ADDRINFOW* found = nullptr;
  if (GetAddrInfoW(name.c_str(), nullptr, &hints, &found) == 0) {
    for (const ADDRINFOW* entry = found; entry; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
      const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      address = FormatIPv4(AddressBytes(ipv4->sin_addr.s_addr));
      break;
    }
    FreeAddrInfoW(found);
  }
  WSACleanup();
  return address;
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
  TokenHandle token;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.Out())) {
    if (GetLastError() != ERROR_NO_TOKEN) return Text();
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Out())) return Text();
  }
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return Text();
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return Text();
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return Text();

  std::array<std::uint8_t, 6> authority{};
  std::memcpy(authority.data(), GetSidIdentifierAuthority(sid)->Value, authority.size());
  std::vector<std::uint32_t> subAuthorities;
  const UCHAR count = *GetSidSubAuthorityCount(sid);
  for (UCHAR i = 0; i < count; ++i) subAuthorities.push_back(*GetSidSubAuthority(sid, i));
  return FormatSidText(static_cast<const SID*>(sid)->Revision, authority, subAuthorities);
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
