#include "platform/win32/Win32IcmpPinger.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <optional>
#include <string>
#include <vector>

namespace dezor::win32 {

namespace {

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

class IcmpHandle {
 public:
  IcmpHandle() : handle_(IcmpCreateFile()) {}
  ~IcmpHandle() {
    if (valid()) IcmpCloseHandle(handle_);
  }
  IcmpHandle(const IcmpHandle&) = delete;
  IcmpHandle& operator=(const IcmpHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::optional<IPAddr> ResolveIPv4(TextView host) {
  if (host.empty()) return std::nullopt;
  WinsockSession winsock;
  if (!winsock.started()) return std::nullopt;
  const std::wstring name(host.begin(), host.end());
  if (name.find(L'\0') != std::wstring::npos) return std::nullopt;
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  ADDRINFOW* found = nullptr;
  if (GetAddrInfoW(name.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  std::optional<IPAddr> address;
  for (const ADDRINFOW* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  FreeAddrInfoW(found);
  return address;
}

EchoStatus StatusOf(DWORD ipStatus) {
  switch (ipStatus) {
    case IP_SUCCESS:
      return EchoStatus::Reply;
    case IP_REQ_TIMED_OUT:
      return EchoStatus::TimedOut;
    case IP_DEST_NET_UNREACHABLE:
    case IP_DEST_HOST_UNREACHABLE:
    case IP_DEST_PROT_UNREACHABLE:
    case IP_DEST_PORT_UNREACHABLE:
    case IP_TTL_EXPIRED_TRANSIT:
    case IP_TTL_EXPIRED_REASSEM:
      return EchoStatus::Unreachable;
    default:
      return EchoStatus::Failed;
  }
}

}  // namespace

EchoResult Win32IcmpPinger::Echo(TextView host, const EchoSettings& settings) {
  const ULONGLONG start = GetTickCount64();
  EchoResult result;
  const auto finish = [&](EchoStatus status) {
    result.status = status;
    result.elapsedMs = static_cast<std::uint32_t>(GetTickCount64() - start);
    return result;
  };

  const std::optional<IPAddr> target = ResolveIPv4(host);
  if (!target) return finish(EchoStatus::Unresolved);
  IcmpHandle icmp;
  if (!icmp.valid()) return finish(EchoStatus::Failed);

  std::vector<char> payload(settings.payloadBytes);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('a' + i % 23);
  IP_OPTION_INFORMATION options{};
  options.Ttl = settings.timeToLive;
  // Room for one reply with its echoed data, an ICMP error's quoted header and the
  // status block IcmpSendEcho2 may use.
  std::vector<std::uint8_t> replies(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8 +
                                    2 * sizeof(void*) + 64);  // the status block: two pointers
  const DWORD count = IcmpSendEcho2(icmp.get(), nullptr, nullptr, nullptr, *target,
                                    payload.data(), static_cast<WORD>(payload.size()),
                                    &options, replies.data(), static_cast<DWORD>(replies.size()),
                                    settings.timeoutMs);
  if (count == 0) {
    const EchoStatus status = StatusOf(GetLastError());
    return finish(status == EchoStatus::Reply ? EchoStatus::Failed : status);
  }
  const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(replies.data());
  EchoStatus status = StatusOf(reply->Status);
  if (count != 1 || (status == EchoStatus::Reply && reply->Address != *target)) {
    status = EchoStatus::Failed;
  }
  if (status == EchoStatus::Reply) result.roundTripMs = reply->RoundTripTime;
  return finish(status);
}

}  // namespace dezor::win32
