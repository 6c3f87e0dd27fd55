/*
 * Finds a connection by walking the open descriptors in /proc/self/fd and comparing the end points
 * of each socket, and shuts a given socket down. The caller passes the descriptor from the search
 * to the shutdown, after checking for -1.
 */
#include "refserver/ConnectionDrop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dezor::refserver {

namespace {

// The address and port of a socket address; false for families other than IP.
bool Describe(const sockaddr_storage& address, std::string& host, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  } else {
    return false;
  }
  host = text;
  return true;
}

// Only the port is compared on the local side. The peer's address is compared as text, so
// remoteAddress must be spelled as inet_ntop writes it.
bool IsConnection(int fd, int localPort, const std::string& remoteAddress, int remotePort) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  sockaddr_storage local{};
  sockaddr_storage peer{};
  socklen_t localLength = sizeof local;
  socklen_t peerLength = sizeof peer;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return false;
  // A listening socket on the same local port has no peer, so it fails here and is passed over.
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return false;
  std::string host;
  int port = 0;
  if (!Describe(local, host, port) || port != localPort) return false;
  return Describe(peer, host, port) && port == remotePort && host == remoteAddress;
}

}  // namespace

int FindConnectionSocket(int localPort, const std::string& remoteAddress, int remotePort) {
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty loop and the result -1.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    char* end = nullptr;
    const long fd = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || *end != '\0') continue;
    if (IsConnection(static_cast<int>(fd), localPort, remoteAddress, remotePort)) {
      return static_cast<int>(fd);
    }
  }
  return -1;
}

void ShutDownConnection(int socket) { shutdown(socket, SHUT_RDWR); }

}  // namespace dezor::refserver
