#pragma once
// A TUN device created for this process (IFF_TUN, no packet information): it
// exists while the process holds it and disappears when the process ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace icmp_responder {

class TunDevice {
 public:
  // Creates the device `name`; an error message when that failed.
  static std::optional<TunDevice> Create(const std::string& name, std::string& error);
  ~TunDevice();
  TunDevice(TunDevice&& other) noexcept;
  TunDevice& operator=(TunDevice&&) = delete;
  TunDevice(const TunDevice&) = delete;

  int fd() const { return fd_; }
  // One packet, or nothing when none is waiting (the device is non-blocking).
  std::optional<std::vector<std::uint8_t>> Read();
  bool Write(const std::vector<std::uint8_t>& packet);

 private:
  explicit TunDevice(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace icmp_responder
