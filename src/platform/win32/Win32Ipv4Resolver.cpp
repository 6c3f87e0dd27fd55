/*
 * Looks up a host's first IPv4 address through the system resolver, as a number or as text. The
 * text form calls the numeric one, which keeps a WinsockSession alive around the whole lookup.
 */
#include "platform/win32/Win32Ipv4Resolver.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <array>
#include <cstring>
#include <string>

#include "core/protocol/SystemFacts.h"

namespace dezor::win32 {

namespace {

// Windows counts startups per process, so each successful one needs exactly one cleanup, and
// ending this session leaves other users of the sockets layer running.
class WinsockSession {
 public:
  WinsockSession() { started_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  bool started() const { return started_; }

 private:
  WSADATA data_{};
  bool started_ = false;
};

}  // namespace

std::optional<std::uint32_t> ResolveFirstIPv4(TextView host) {
  // An embedded NUL would end the name early and look up another host.
  if (host.empty() || host.find(u'\0') != TextView::npos) return std::nullopt;
  // Declared before the lookup so that its destructor runs after the result list is freed, on each
  // return path.
  WinsockSession winsock;
  if (!winsock.started()) return std::nullopt;
  const std::wstring name(host.begin(), host.end());
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  ADDRINFOW* found = nullptr;
  if (GetAddrInfoW(name.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  std::optional<std::uint32_t> address;
  for (const ADDRINFOW* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  FreeAddrInfoW(found);
  return address;
}

std::optional<Text> ResolveFirstIPv4Text(TextView host) {
  const std::optional<std::uint32_t> address = ResolveFirstIPv4(host);
  if (!address) return std::nullopt;
  std::array<std::uint8_t, 4> bytes{};
  // In network byte order the leftmost number is first in memory, so a plain copy needs no swap.
  std::memcpy(bytes.data(), &*address, bytes.size());
  return FormatIPv4(bytes);
}

}  // namespace dezor::win32
