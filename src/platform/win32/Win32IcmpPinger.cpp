/*
 * Sends one ICMP echo and sorts the outcome into an EchoStatus. Echo resolves the host, opens a
 * handle, sends a patterned payload and waits for the answer, and each exit goes through finish,
 * which sets status and elapsed time. Nothing is kept between calls.
 */
#include "platform/win32/Win32IcmpPinger.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Ipv4Resolver.h"

namespace dezor::win32 {

namespace {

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
  // The elapsed time runs from entry, so it includes the name lookup, unlike roundTripMs.
  const auto finish = [&](EchoStatus status) {
    result.status = status;
    result.elapsedMs = static_cast<std::uint32_t>(GetTickCount64() - start);
    return result;
  };

  const std::optional<std::uint32_t> resolved = ResolveFirstIPv4(host);
  if (!resolved) return finish(EchoStatus::Unresolved);
  const IPAddr target = *resolved;
  const UniqueIcmpHandle icmp(IcmpCreateFile());
  if (!icmp) return finish(EchoStatus::Failed);

  std::vector<char> payload(settings.payloadBytes);
  // The pattern runs from 'a' to 'w' and restarts: byte 22 is 'w', byte 23 is 'a' again.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('a' + i % 23);
  IP_OPTION_INFORMATION options{};
  options.Ttl = settings.timeToLive;
  // Room for one reply with its echoed data, an ICMP error's quoted header and the
  // status block IcmpSendEcho2 may use.
  std::vector<std::uint8_t> replies(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8 +
                                    2 * sizeof(void*) + 64);  // the status block: two pointers
  // With no event and no callback the call blocks until a reply or the timeout.
  const DWORD count = IcmpSendEcho2(icmp.get(), nullptr, nullptr, nullptr, target,
                                    payload.data(), static_cast<WORD>(payload.size()),
                                    &options, replies.data(), static_cast<DWORD>(replies.size()),
                                    settings.timeoutMs);
  // A count of 0 leaves the reason in the last error. Should that be IP_SUCCESS, it would map to
  // Reply although nothing arrived, so it becomes Failed.
  if (count == 0) {
    const EchoStatus status = StatusOf(GetLastError());
    return finish(status == EchoStatus::Reply ? EchoStatus::Failed : status);
  }
  const auto* reply = reinterpret_cast<const ICMP_ECHO_REPLY*>(replies.data());
  EchoStatus status = StatusOf(reply->Status);
  // An error report may come from a router on the way, so only a successful reply must carry the
  // target's address.
  if (count != 1 || (status == EchoStatus::Reply && reply->Address != target)) {
    status = EchoStatus::Failed;
  }
  if (status == EchoStatus::Reply) result.roundTripMs = reply->RoundTripTime;
  return finish(status);
}

}  // namespace dezor::win32
