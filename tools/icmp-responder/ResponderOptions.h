#pragma once
// Command line of the responder:
//   --tun NAME            TUN device to create and serve (required)
//   --delay ADDR=MS       answer echo requests to ADDR after MS milliseconds
//   --delay-range FIRST-LAST=MS
//                         the same for every address from FIRST to LAST
//   --silent ADDR         never answer ADDR (also the default for unlisted addresses)
//   --ready-file PATH     written once the device exists, holding the process id,
//                         so a script can go on and later end it
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EchoPackets.h"

namespace icmp_responder {

struct ResponderOptions {
  std::string tunName;
  std::map<Address, std::uint32_t> delayMs;  // addresses that answer
  std::string readyFile;
};

// Parses the arguments after the program name; an error message for bad input.
struct ParsedOptions {
  std::optional<ResponderOptions> options;
  std::string error;
};
ParsedOptions ParseResponderOptions(const std::vector<std::string>& arguments);

std::optional<Address> ParseAddress(const std::string& dotted);
std::string FormatAddress(Address address);

}  // namespace icmp_responder
