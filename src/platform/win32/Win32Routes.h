#pragma once
// The IPv4 routing, address, ARP and adapter tables of Windows through the IP
// Helper library, loaded once at run time from the system folder and kept until
// the adapter goes away. Rows cross field for field (MIB_IPFORWARDROW and the
// port's row hold the same numbers, addresses in network byte order).
// The routing and address tables are asked for sorted and come back in the
// order Windows documents for that (see Win32Routes.cpp), whatever order the
// system gave them in.
//
// When the library or one of its functions is missing, the writes answer the
// loader's error (ERROR_MOD_NOT_FOUND 126, ERROR_PROC_NOT_FOUND 127), the
// routing table reads with that error as its size-query error and no rows, and
// the other reads are empty.
#include <string>

#include "core/ports/RoutePort.h"
#include "platform/win32/IpHelperLibrary.h"

namespace dezor::win32 {

class Win32Routes final : public RoutePort {
 public:
  // The system's IPHLPAPI.DLL.
  Win32Routes();
  // The library at the given full path.
  explicit Win32Routes(const std::wstring& libraryPath);
  // Functions given by the caller; nothing is loaded.
  explicit Win32Routes(const IpHelperFunctions& functions);

  Ipv4ForwardTable ReadForwardTable() override;
  std::uint32_t CreateForwardEntry(const Ipv4ForwardRow& row) override;
  std::uint32_t DeleteForwardEntry(const Ipv4ForwardRow& row) override;
  std::vector<Ipv4AddressRow> ReadAddressTable() override;
  std::vector<Ipv4NeighbourRow> ReadNeighbourTable() override;
  std::vector<AdapterReport> ReadAdapters() override;

 private:
  explicit Win32Routes(IpHelperLibrary library);

  IpHelperLibrary library_;
};

}  // namespace dezor::win32
