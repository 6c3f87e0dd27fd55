/*
 * Turns the command line into a map from destination address to reply delay, plus the device name
 * and the ready file. Arguments are read in pairs of flag and value, from left to right, so a
 * later option overrides an earlier one for the same address. The first bad input ends parsing
 * with a message and no options.
 */
#include "ResponderOptions.h"

#include <arpa/inet.h>

#include <charconv>

namespace icmp_responder {

namespace {

// An empty text, a sign or trailing characters are refused, since the whole text must be consumed;
// 600000 is the highest value accepted.
std::optional<std::uint32_t> ParseMilliseconds(const std::string& text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 600000) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Address> ParseAddress(const std::string& dotted) {
  in_addr parsed{};
  if (inet_pton(AF_INET, dotted.c_str(), &parsed) != 1) return std::nullopt;
  // Host byte order lets ranges be compared and counted up as plain numbers.
  return ntohl(parsed.s_addr);
}

std::string FormatAddress(Address address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

ParsedOptions ParseResponderOptions(const std::vector<std::string>& arguments) {
  ResponderOptions options;
  const auto fail = [](std::string message) { return ParsedOptions{std::nullopt, message}; };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (i + 1 >= arguments.size()) return fail(flag + " needs a value");
    const std::string& value = arguments[++i];
    if (flag == "--tun") {
      options.tunName = value;
    } else if (flag == "--ready-file") {
      options.readyFile = value;
    } else if (flag == "--silent") {
      const std::optional<Address> address = ParseAddress(value);
      if (!address) return fail("not an IPv4 address: " + value);
      options.delayMs.erase(*address);
    } else if (flag == "--delay" || flag == "--delay-range") {
      const std::size_t equals = value.find('=');
      const std::optional<std::uint32_t> ms =
          equals == std::string::npos ? std::nullopt : ParseMilliseconds(value.substr(equals + 1));
      if (!ms) return fail("expected ADDR=MS: " + value);
      const std::string addresses = value.substr(0, equals);
      const std::size_t dash = flag == "--delay-range" ? addresses.find('-') : std::string::npos;
      const std::optional<Address> first = ParseAddress(addresses.substr(0, dash));
      const std::optional<Address> last =
          dash == std::string::npos ? first : ParseAddress(addresses.substr(dash + 1));
      // The difference is taken only once last is known not to be below first, so it cannot wrap;
      // 65535 allows 65536 addresses.
      if (!first || !last || *last < *first || *last - *first > 65535) {
        return fail("bad address or range: " + addresses);
      }
      // The test sits after the assignment because a condition of a <= last would never fail for a
      // range ending at 0xFFFFFFFF.
      for (Address a = *first;; ++a) {
        options.delayMs[a] = *ms;
        if (a == *last) break;
      }
    } else {
      return fail("unknown option " + flag);
    }
  }
  if (options.tunName.empty()) return fail("--tun is required");
  return ParsedOptions{options, ""};
}

}  // namespace icmp_responder
