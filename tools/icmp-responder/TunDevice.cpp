/*
 * Opens the TUN control device, binds the descriptor to a named interface and then moves one
 * packet per read or write. The object owns the descriptor from Create until its destruction.
 */
#include "TunDevice.h"

#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace icmp_responder {

std::optional<TunDevice> TunDevice::Create(const std::string& name, std::string& error) {
  if (name.empty() || name.size() >= IFNAMSIZ) {
    error = "device name must have 1 to " + std::to_string(IFNAMSIZ - 1) + " characters";
    return std::nullopt;
  }
  const int fd = open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open /dev/net/tun: ") + std::strerror(errno);
    return std::nullopt;
  }
  ifreq request{};
  request.ifr_flags = IFF_TUN | IFF_NO_PI;
  // The terminating zero comes from the zeroed request, as the name is shorter than IFNAMSIZ.
  std::memcpy(request.ifr_name, name.c_str(), name.size());
  if (ioctl(fd, TUNSETIFF, &request) != 0) {
    error = "cannot create TUN device " + name + ": " + std::strerror(errno);
    close(fd);
    return std::nullopt;
  }
  return TunDevice(fd);
}

TunDevice::~TunDevice() {
  if (fd_ >= 0) close(fd_);
}

// The source gives up its descriptor, so its destructor does not close the one now owned here.
TunDevice::TunDevice(TunDevice&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

std::optional<std::vector<std::uint8_t>> TunDevice::Read() {
  std::vector<std::uint8_t> packet(65536);
  const ssize_t got = read(fd_, packet.data(), packet.size());
  // A read error and an empty queue look the same to the caller.
  if (got <= 0) return std::nullopt;
  packet.resize(static_cast<std::size_t>(got));
  return packet;
}

bool TunDevice::Write(const std::vector<std::uint8_t>& packet) {
  return write(fd_, packet.data(), packet.size()) == static_cast<ssize_t>(packet.size());
}

}  // namespace icmp_responder
