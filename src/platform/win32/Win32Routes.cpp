#include "platform/win32/Win32Routes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/Ipv4Text.h"

namespace dezor::win32 {

namespace {

// A table read the IP Helper way: a first call with no buffer asks for the
// size, then the table is read into a buffer of that size. The table may grow
// between the two calls; the read is then asked again a few times.
struct TableRead {
  DWORD sizeQueryError = 0;
  DWORD error = 0;  // of the last call; NO_ERROR when `buffer` holds the table
  std::vector<DWORD> buffer;
};

template <typename Read>
TableRead ReadTable(Read read) {
  TableRead result;
  ULONG size = 0;
  result.sizeQueryError = read(nullptr, &size);
  result.error = result.sizeQueryError;
  for (int attempt = 0; attempt < 4 && result.error == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    result.buffer.assign(size / sizeof(DWORD) + 1, 0);
    size = static_cast<ULONG>(result.buffer.size() * sizeof(DWORD));
    result.error = read(result.buffer.data(), &size);
  }
  return result;
}

// The rows of a table read (MIB_...TABLE: a DWORD count, then the rows), never
// more than the buffer holds whatever the count says.
template <typename Table, typename Row>
std::pair<const Row*, std::size_t> RowsOf(const TableRead& read) {
  if (read.error != NO_ERROR || read.buffer.empty()) return {nullptr, 0};
  const auto* table = reinterpret_cast<const Table*>(read.buffer.data());
  const std::size_t bytes = read.buffer.size() * sizeof(DWORD);
  const std::size_t offset = offsetof(Table, table);
  const std::size_t room = bytes > offset ? (bytes - offset) / sizeof(Row) : 0;
  return {table->table, std::min<std::size_t>(table->dwNumEntries, room)};
}

MIB_IPFORWARDROW ToMibRow(const Ipv4ForwardRow& row) {
  MIB_IPFORWARDROW mib{};
  mib.dwForwardDest = row.destination;
  mib.dwForwardMask = row.mask;
  mib.dwForwardPolicy = row.policy;
  mib.dwForwardNextHop = row.nextHop;
  mib.dwForwardIfIndex = row.interfaceIndex;
  mib.dwForwardType = row.type;
  mib.dwForwardProto = row.protocol;
  mib.dwForwardAge = row.age;
  mib.dwForwardNextHopAS = row.nextHopAs;
  mib.dwForwardMetric1 = row.metric1;
  mib.dwForwardMetric2 = row.metric2;
  mib.dwForwardMetric3 = row.metric3;
  mib.dwForwardMetric4 = row.metric4;
  mib.dwForwardMetric5 = row.metric5;
  return mib;
}

Ipv4ForwardRow FromMibRow(const MIB_IPFORWARDROW& mib) {
  Ipv4ForwardRow row;
  row.destination = mib.dwForwardDest;
  row.mask = mib.dwForwardMask;
  row.policy = mib.dwForwardPolicy;
  row.nextHop = mib.dwForwardNextHop;
  row.interfaceIndex = mib.dwForwardIfIndex;
  row.type = mib.dwForwardType;
  row.protocol = mib.dwForwardProto;
  row.age = mib.dwForwardAge;
  row.nextHopAs = mib.dwForwardNextHopAS;
  row.metric1 = mib.dwForwardMetric1;
  row.metric2 = mib.dwForwardMetric2;
  row.metric3 = mib.dwForwardMetric3;
  row.metric4 = mib.dwForwardMetric4;
  row.metric5 = mib.dwForwardMetric5;
  return row;
}

// Puts the routing table in the order Windows documents for a sorted read:
// destination, protocol, policy, next hop. The system is asked to sort, but
// not every implementation does (Wine's "sorted" table comes out of order),
// and the first row must be the lowest destination: a default route when
// there is one.
void SortForwardRows(std::vector<Ipv4ForwardRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Ipv4ForwardRow& a, const Ipv4ForwardRow& b) {
    if (a.destination != b.destination) return HostOrder(a.destination) < HostOrder(b.destination);
    if (a.protocol != b.protocol) return a.protocol < b.protocol;
    if (a.policy != b.policy) return a.policy < b.policy;
    return HostOrder(a.nextHop) < HostOrder(b.nextHop);
  });
}

// The IPv4 address of a socket address, when it is one.
bool Ipv4Of(const SOCKET_ADDRESS& address, std::uint32_t& ipv4) {
  if (!address.lpSockaddr || address.lpSockaddr->sa_family != AF_INET ||
      address.iSockaddrLength < static_cast<INT>(sizeof(sockaddr_in))) {
    return false;
  }
  ipv4 = reinterpret_cast<const sockaddr_in*>(address.lpSockaddr)->sin_addr.s_addr;
  return true;
}

// The mask of a prefix length, in network byte order.
std::uint32_t MaskOfPrefixLength(unsigned length) {
  if (length == 0) return 0;
  if (length > 32) length = 32;
  const std::uint32_t hostOrder = 0xFFFFFFFFu << (32 - length);
  return htonl(hostOrder);
}

// The adapter's key name: a "{GUID}" text, ASCII in practice; other bytes are
// taken in the system code page.
Text AdapterName(const char* name) {
  if (!name || !*name) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return Text(wide.begin(), wide.end());
}

}  // namespace

Win32Routes::Win32Routes() : Win32Routes(IpHelperLibrary::LoadSystem()) {}

Win32Routes::Win32Routes(const std::wstring& libraryPath)
    : Win32Routes(IpHelperLibrary::LoadFrom(libraryPath)) {}

Win32Routes::Win32Routes(const IpHelperFunctions& functions) { library_.functions = functions; }

Win32Routes::Win32Routes(IpHelperLibrary library) : library_(std::move(library)) {}

Ipv4ForwardTable Win32Routes::ReadForwardTable() {
  Ipv4ForwardTable result;
  const auto get = library_.functions.getIpForwardTable;
  if (!get) {
    result.sizeQueryError = library_.functions.missingError;
    return result;
  }
  const TableRead read = ReadTable([get](DWORD* buffer, ULONG* size) {
    return get(reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer), size, TRUE);
  });
  result.sizeQueryError = read.sizeQueryError;
  if (read.sizeQueryError != ERROR_INSUFFICIENT_BUFFER) return result;
  if (read.error != NO_ERROR) {
    // The size was known but the rows could not be read: report that error, so
    // that no caller takes an empty list for the machine's table.
    result.sizeQueryError = read.error;
    return result;
  }
  const auto [rows, count] = RowsOf<MIB_IPFORWARDTABLE, MIB_IPFORWARDROW>(read);
  result.rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) result.rows.push_back(FromMibRow(rows[i]));
  SortForwardRows(result.rows);
  return result;
}

std::uint32_t Win32Routes::CreateForwardEntry(const Ipv4ForwardRow& row) {
  if (!library_.functions.createIpForwardEntry) return library_.functions.missingError;
  MIB_IPFORWARDROW mib = ToMibRow(row);
  return library_.functions.createIpForwardEntry(&mib);
}

std::uint32_t Win32Routes::DeleteForwardEntry(const Ipv4ForwardRow& row) {
  if (!library_.functions.deleteIpForwardEntry) return library_.functions.missingError;
  MIB_IPFORWARDROW mib = ToMibRow(row);
  return library_.functions.deleteIpForwardEntry(&mib);
}

std::vector<Ipv4AddressRow> Win32Routes::ReadAddressTable() {
  std::vector<Ipv4AddressRow> result;
  const auto get = library_.functions.getIpAddrTable;
  if (!get) return result;
  const TableRead read = ReadTable([get](DWORD* buffer, ULONG* size) {
    return get(reinterpret_cast<PMIB_IPADDRTABLE>(buffer), size, TRUE);
  });
  const auto [rows, count] = RowsOf<MIB_IPADDRTABLE, MIB_IPADDRROW>(read);
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    result.push_back({rows[i].dwAddr, rows[i].dwMask, rows[i].dwIndex});
  }
  // In address order, as a sorted read promises (see SortForwardRows).
  std::stable_sort(result.begin(), result.end(),
                   [](const Ipv4AddressRow& a, const Ipv4AddressRow& b) {
                     return HostOrder(a.address) < HostOrder(b.address);
                   });
  return result;
}

std::vector<Ipv4NeighbourRow> Win32Routes::ReadNeighbourTable() {
  std::vector<Ipv4NeighbourRow> result;
  const auto get = library_.functions.getIpNetTable;
  if (!get) return result;
  const TableRead read = ReadTable([get](DWORD* buffer, ULONG* size) {
    return get(reinterpret_cast<PMIB_IPNETTABLE>(buffer), size, FALSE);
  });
  const auto [rows, count] = RowsOf<MIB_IPNETTABLE, MIB_IPNETROW>(read);
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) result.push_back({rows[i].dwAddr, rows[i].dwIndex});
  return result;
}

std::vector<AdapterReport> Win32Routes::ReadAdapters() {
  std::vector<AdapterReport> result;
  const auto get = library_.functions.getAdaptersAddresses;
  if (!get) return result;
  constexpr ULONG kFlags = GAA_FLAG_INCLUDE_PREFIX | GAA_FLAG_INCLUDE_GATEWAYS |
                           GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                           GAA_FLAG_SKIP_DNS_SERVER;
  // The recommended first size; the report names the size it needs when that
  // is too small, and adapters may come and go between two calls.
  ULONG size = 15000;
  std::vector<std::uint64_t> buffer;
  ULONG error = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 4 && error == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
    size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
    error = get(AF_INET, kFlags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()),
                &size);
  }
  if (error != NO_ERROR) return result;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
       adapter = adapter->Next) {
    AdapterReport report;
    report.name = AdapterName(adapter->AdapterName);
    report.interfaceIndex = adapter->IfIndex;
    for (auto* gateway = adapter->FirstGatewayAddress; gateway; gateway = gateway->Next) {
      std::uint32_t address = 0;
      if (Ipv4Of(gateway->Address, address)) {
        report.firstGateway = address;
        break;
      }
    }
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      std::uint32_t address = 0;
      if (Ipv4Of(unicast->Address, address)) {
        report.addresses.push_back({address, MaskOfPrefixLength(unicast->OnLinkPrefixLength)});
      }
    }
    result.push_back(std::move(report));
  }
  return result;
}

}  // namespace dezor::win32
