#pragma once
// Windows dial-up networking (RAS) as the connection engine uses it: VPN
// entries of the all-users phonebook with their saved dial credentials, an
// asynchronous dial, and queries and hang-up of live connections.
//
// Results are RAS numbers: 0 is success, anything else a RAS error number
// (600 and above, or a system error number). No call throws. Texts cross the
// ANSI RAS interface in the system code page; the adapter converts.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

// RAS connection states and numbers the engine looks at.
inline constexpr std::uint32_t kRasStateConnected = 8192;     // RASCS_Connected
inline constexpr std::uint32_t kRasStateDisconnected = 8193;  // RASCS_Disconnected
inline constexpr std::uint32_t kRasNoConnection = 601;        // ERROR_INVALID_PORT_HANDLE
inline constexpr std::uint32_t kRasEntryNotFound = 623;       // ERROR_CANNOT_FIND_PHONEBOOK_ENTRY

// A dial in progress or a live connection (HRASCONN); 0 names none.
using RasHandle = std::int64_t;

enum class RasVpnStrategy { PptpFirst, L2tpOnly };
enum class RasEncryption { None, Require, RequireMax, Optional };

// Everything the engine writes into a phonebook entry: the PPP defaults
// (TCP/IP on, IP header compression on, remote default gateway on, no fixed
// addresses or name servers, the system's default country, no area code) with
// the engine's settings on top. The entry is always a VPN entry.
struct RasEntryProperties {
  Text deviceType = u"vpn";
  Text deviceName;
  RasVpnStrategy vpnStrategy = RasVpnStrategy::PptpFirst;
  Text localPhoneNumber;  // the VPN server: host name or dotted IPv4 address
  bool ipHeaderCompression = true;
  bool remoteDefaultGateway = true;
  bool previewUserPw = false;
  bool previewPhoneNumber = false;
  bool requireDataEncryption = false;
  RasEncryption encryptionType = RasEncryption::Optional;
  bool promoteAlternates = false;
  bool headerCompression = true;  // LCP extensions of the PPP defaults
  bool requirePap = false;
  bool requireEncryptedPassword = false;
  bool requireChap = false;
  bool requireMsChap = false;
  bool requireMsChap2 = false;
  bool softwareCompression = false;
  bool custom = false;

  bool operator==(const RasEntryProperties&) const = default;
};

struct RasDialCredentials {
  Text userName;
  Text password;
  Text domain;

  bool operator==(const RasDialCredentials&) const = default;
};

struct RasActiveConnection {
  RasHandle handle = 0;
  Text entryName;

  bool operator==(const RasActiveConnection&) const = default;
};

// What RasGetConnectStatus reports: the connection's state, or the error that
// ended its dial (`error` not 0). `result` is not 0 when the handle names no
// connection (the engine then reads the state as 601).
struct RasStatus {
  std::uint32_t result = 0;
  std::uint32_t state = 0;
  std::uint32_t error = 0;

  bool operator==(const RasStatus&) const = default;
};

struct RasByteCounts {
  std::uint32_t transmitted = 0;
  std::uint32_t received = 0;

  bool operator==(const RasByteCounts&) const = default;
};

// Dial progress: each RAS state as the system reports it (0 to 23, 4096 to
// 4100, 8192, 8193), and the error number when the dial fails (`error` not 0).
struct RasDialEvent {
  std::uint32_t state = 0;
  std::uint32_t error = 0;

  bool operator==(const RasDialEvent&) const = default;
};
using RasDialNotifier = std::function<void(RasHandle handle, const RasDialEvent& event)>;

class RasPort {
 public:
  virtual ~RasPort() = default;

  // --- Entries of the all-users phonebook ---
  // Creates or overwrites the entry.
  virtual std::uint32_t SetEntryProperties(TextView entryName, const RasEntryProperties& props) = 0;
  // Stores the credentials as the entry's saved dial parameters.
  virtual std::uint32_t SetEntryDialParams(TextView entryName, const RasDialCredentials& credentials) = 0;
  virtual std::uint32_t GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) = 0;
  // The entry's phone number; 0 when the entry exists.
  virtual std::uint32_t GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) = 0;
  // 0 when the name is valid and no entry has it yet.
  virtual std::uint32_t ValidateEntryName(TextView entryName) = 0;
  virtual std::uint32_t DeleteEntry(TextView entryName) = 0;

  // --- Dialing and connections ---
  // Starts dialing the entry with the credentials. On 0, `handle` names the
  // dial, and `notify` is called on the main thread, through the event loop,
  // with each state the system reports until the dial has connected or
  // failed. Once the handle is hung up, only an error the dial still reports
  // is delivered: a dial abandoned before it decided may report its failure
  // after the hang-up.
  virtual std::uint32_t Dial(TextView entryName, const RasDialCredentials& credentials,
                             RasHandle& handle, RasDialNotifier notify) = 0;
  virtual RasStatus GetConnectStatus(RasHandle handle) = 0;
  // The tunnel's local IPv4 address (the PPP IP projection); 0 when read.
  virtual std::uint32_t GetClientIp(RasHandle handle, Text& clientIp) = 0;
  // The tunnel's server-side IPv4 address from the same projection; 0 when
  // read, and then empty where the system reports none.
  virtual std::uint32_t GetServerIp(RasHandle handle, Text& serverIp) = 0;
  // Asks the system to hang the handle up and returns at once; the connection
  // goes down shortly after (GetConnectStatus then reports no connection).
  virtual std::uint32_t HangUp(RasHandle handle) = 0;
  // The first connection the system lists, if any.
  virtual std::optional<RasActiveConnection> FirstActiveConnection() = 0;
  // Every connection the system lists (dials in progress too), in its order;
  // empty when it lists none or cannot be asked.
  virtual std::vector<RasActiveConnection> ActiveConnections() = 0;
  // Bytes sent and received over the connection since it came up.
  virtual std::uint32_t GetStatistics(RasHandle handle, RasByteCounts& counts) = 0;
  // The system's text for a RAS error number.
  virtual Text ErrorText(std::uint32_t error) = 0;
};

}  // namespace dezor
