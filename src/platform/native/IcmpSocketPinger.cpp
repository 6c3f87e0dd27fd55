#include "platform/native/IcmpSocketPinger.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace dezor::native {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kIcmpHeaderBytes = 8;
constexpr std::size_t kMaxIpHeaderBytes = 60;
// The bytes of a received message that classifying it can need: a raw socket's IP
// header, the ICMP error's header, the quoted IP header and the quoted ICMP header.
constexpr std::size_t kReceivedBytesRead =
    kMaxIpHeaderBytes + kIcmpHeaderBytes + kMaxIpHeaderBytes + kIcmpHeaderBytes;

std::uint32_t MillisecondsSince(Clock::time_point start) {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A datagram ICMP socket when this process's group may open one, else a raw one.
// Once the system has refused a datagram socket, later calls go straight to a raw
// one; should that fail too, the datagram socket is asked for again next time.
int OpenIcmpSocket(bool& raw) {
  static std::atomic<bool> datagramRefused{false};
  if (!datagramRefused.load(std::memory_order_relaxed)) {
    const int datagram = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (datagram >= 0) {
      raw = false;
      return datagram;
    }
  }
  raw = true;
  const int rawSocket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  datagramRefused.store(rawSocket >= 0, std::memory_order_relaxed);
  return rawSocket;
}

std::optional<in_addr> ResolveIPv4(TextView host) {
  if (host.empty()) return std::nullopt;
  std::string name;
  for (const char16_t c : host) {
    if (c == 0 || c > 0x7F) return std::nullopt;  // host names are ASCII here
    name.push_back(static_cast<char>(c));
  }
  // A dotted address needs no resolver (the lines' addresses are all dotted).
  in_addr dotted{};
  if (inet_pton(AF_INET, name.c_str(), &dotted) == 1) return dotted;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  std::optional<in_addr> address;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
      break;
    }
  }
  freeaddrinfo(found);
  return address;
}

std::uint16_t Checksum(const std::uint8_t* data, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += (data[i] << 8) | data[i + 1];
  if (length % 2) sum += data[length - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

// Identifiers and sequence numbers that tell this call's reply from the replies
// to other calls running at the same time (raw sockets see every reply).
std::uint16_t NextSequence() {
  static std::atomic<std::uint16_t> sequence{0};
  return ++sequence;
}

std::vector<std::uint8_t> EchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                      std::uint16_t payloadBytes) {
  std::vector<std::uint8_t> packet(kIcmpHeaderBytes + payloadBytes);
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<std::uint8_t>(identifier >> 8);
  packet[5] = static_cast<std::uint8_t>(identifier);
  packet[6] = static_cast<std::uint8_t>(sequence >> 8);
  packet[7] = static_cast<std::uint8_t>(sequence);
  for (std::size_t i = kIcmpHeaderBytes; i < packet.size(); ++i) {
    packet[i] = static_cast<std::uint8_t>('a' + (i - kIcmpHeaderBytes) % 23);
  }
  const std::uint16_t sum = Checksum(packet.data(), packet.size());
  packet[2] = static_cast<std::uint8_t>(sum >> 8);
  packet[3] = static_cast<std::uint8_t>(sum);
  return packet;
}

// Receive timestamps (SO_TIMESTAMPNS) are on the real-time clock.
std::int64_t RealtimeNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

std::optional<std::int64_t> ReceiveTimeNs(msghdr& message) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
      timespec stamp{};
      std::memcpy(&stamp, CMSG_DATA(c), sizeof(stamp));
      return std::int64_t{stamp.tv_sec} * 1000000000 + stamp.tv_nsec;
    }
  }
  return std::nullopt;
}

std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

enum class Match { None, Reply, Error };

// Looks at one received ICMP message (without IP header). A datagram socket only
// gets its own replies and rewrites the identifier, so only the sequence counts
// there; a raw socket also sees other calls' traffic.
Match Classify(const std::uint8_t* icmp, std::size_t length, std::uint16_t identifier,
               std::uint16_t sequence, bool checkIdentifier) {
  if (length < kIcmpHeaderBytes) return Match::None;
  const std::uint8_t type = icmp[0];
  if (type == ICMP_ECHOREPLY) {
    if (Read16(icmp + 6) != sequence) return Match::None;
    if (checkIdentifier && Read16(icmp + 4) != identifier) return Match::None;
    return Match::Reply;
  }
  if (type == ICMP_DEST_UNREACH || type == ICMP_TIME_EXCEEDED) {
    // The error quotes our request: its IP header, then the first 8 ICMP bytes.
    const std::uint8_t* quoted = icmp + kIcmpHeaderBytes;
    const std::size_t quotedLength = length - kIcmpHeaderBytes;
    if (quotedLength < 20) return Match::None;
    const std::size_t ipHeader = static_cast<std::size_t>(quoted[0] & 0x0F) * 4;
    if (quotedLength < ipHeader + kIcmpHeaderBytes) return Match::None;
    const std::uint8_t* request = quoted + ipHeader;
    if (request[0] != ICMP_ECHO || Read16(request + 6) != sequence) return Match::None;
    if (checkIdentifier && Read16(request + 4) != identifier) return Match::None;
    return Match::Error;
  }
  return Match::None;
}

}  // namespace

EchoResult IcmpSocketPinger::Echo(TextView host, const EchoSettings& settings) {
  const Clock::time_point start = Clock::now();
  EchoResult result;
  const std::optional<in_addr> target = ResolveIPv4(host);
  if (!target) {
    result.status = EchoStatus::Unresolved;
    result.elapsedMs = MillisecondsSince(start);
    return result;
  }

  bool raw = false;
  Socket socket(OpenIcmpSocket(raw));
  const int ttl = settings.timeToLive;
  if (!socket.valid() ||
      setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof(ttl)) != 0) {
    result.status = EchoStatus::Failed;
    result.elapsedMs = MillisecondsSince(start);
    return result;
  }

  const std::uint16_t identifier = static_cast<std::uint16_t>(getpid());
  const std::uint16_t sequence = NextSequence();
  const std::vector<std::uint8_t> request = EchoRequest(identifier, sequence, settings.payloadBytes);
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr = *target;
  const int on = 1;
  setsockopt(socket.fd(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on));
  const Clock::time_point sent = Clock::now();
  const std::int64_t sentRealtimeNs = RealtimeNs();
  if (sendto(socket.fd(), request.data(), request.size(), 0,
             reinterpret_cast<const sockaddr*>(&destination), sizeof(destination)) < 0) {
    result.status = EchoStatus::Failed;
    result.elapsedMs = MillisecondsSince(start);
    return result;
  }

  const Clock::time_point deadline = sent + std::chrono::milliseconds(settings.timeoutMs);
  // Only the headers are read: the IP header, the ICMP header and, in an ICMP
  // error, the quoted request's IP and ICMP headers. The rest of a longer
  // message is cut off by the receive.
  std::array<std::uint8_t, kReceivedBytesRead> buffer;
  result.status = EchoStatus::TimedOut;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{socket.fd(), POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    sockaddr_in from{};
    iovec data{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof(from);
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    const ssize_t received = recvmsg(socket.fd(), &message, 0);
    const std::optional<std::int64_t> arrivedNs = ReceiveTimeNs(message);
    if (received <= 0) continue;
    const std::uint8_t* icmp = buffer.data();
    std::size_t length = static_cast<std::size_t>(received);
    if (raw) {  // a raw socket hands over the IP header too
      const std::size_t ipHeader = static_cast<std::size_t>(icmp[0] & 0x0F) * 4;
      if (length < ipHeader) continue;
      icmp += ipHeader;
      length -= ipHeader;
    }
    const Match match = Classify(icmp, length, identifier, sequence, raw);
    if (match == Match::Reply && from.sin_addr.s_addr == target->s_addr) {
      result.status = EchoStatus::Reply;
      // The kernel's receive time when it gave one, so that a late wake-up of
      // this thread does not count; the time recvmsg returned when it gave none or
      // the real-time clock was set meanwhile.
      const std::int64_t wokenNs =
          std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent).count();
      const std::int64_t stampedNs = arrivedNs ? *arrivedNs - sentRealtimeNs : -1;
      const std::int64_t elapsedNs = stampedNs >= 0 && stampedNs <= wokenNs ? stampedNs : wokenNs;
      result.roundTripMs = static_cast<std::uint32_t>(std::max<std::int64_t>(elapsedNs, 0) / 1000000);
      break;
    }
    if (match == Match::Error) {
      result.status = EchoStatus::Unreachable;
      break;
    }
  }
  result.elapsedMs = MillisecondsSince(start);
  return result;
}

}  // namespace dezor::native
