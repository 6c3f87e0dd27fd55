#pragma once
// The DNS server values of the network adapters, kept by Windows in the
// machine-wide TCP/IP registry, one key per adapter under kTcpipInterfacesKey
// (HKEY_LOCAL_MACHINE). The client reads "NameServer" and
// "DhcpNameServer" there and writes only "NameServer", always as a string.
#include "core/base/Text.h"

namespace dezor {

inline constexpr TextView kTcpipInterfacesKey =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

struct AdapterNameServers {
  bool keyOpened = false;  // false: the key could not be opened or created
  Text nameServer;         // static servers, comma-separated; empty when none
  Text dhcpNameServer;     // servers from DHCP, blank-separated; empty when none
};

class NameServerStore {
 public:
  virtual ~NameServerStore() = default;
  // Opens the adapter's key, creating it when missing, and reads both values.
  virtual AdapterNameServers Read(TextView adapterKey) = 0;
  // Writes "NameServer" (creating the key when missing); false when nothing
  // could be written (no administrator rights).
  virtual bool WriteNameServer(TextView adapterKey, TextView servers) = 0;
};

}  // namespace dezor
