// The route adapter over a stand-in table of IP Helper functions: what it
// hands to CreateIpForwardEntry and DeleteIpForwardEntry (Wine's own accept
// anything and change nothing), how it reads the tables (the size query's
// error, a table that grows between the size query and the read, the sort
// requested per table, the adapter report's masks and gateways), and a missing
// library or function. The reads against a real kernel table are in routes/.
#include <gtest/gtest.h>

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/Ipv4Text.h"
#include "platform/sim/RouteRowRules.h"
#include "platform/win32/Win32Routes.h"

namespace dezor::win32 {
namespace {

// An address from its dotted quad, and back, for the cases below.
std::uint32_t Ip(std::u16string_view dotted) { return ParseIpv4(dotted).value(); }
std::string DottedQuad(std::uint32_t address) { return TextToUtf8(FormatIpv4(address)); }

// The IP Helper functions' side of the tests: tables to answer with, and what
// the adapter asked. The functions are plain function pointers, so they reach
// the current stand-in through one pointer that the fixture sets.
struct StandinIpHelper {
  std::vector<MIB_IPFORWARDROW> forwardTable;
  DWORD forwardSizeQueryError = ERROR_INSUFFICIENT_BUFFER;  // for a non-empty table
  DWORD forwardReadError = NO_ERROR;
  std::vector<MIB_IPFORWARDROW> rowsAddedAfterSizeQuery;
  std::vector<MIB_IPADDRROW> addressTable;
  std::vector<MIB_IPNETROW> neighbourTable;
  ULONG adapterReportSize = 0;      // bytes the adapter report needs; 0 for none
  std::vector<char> adapterReport;  // built by BuildAdapterReport at the caller's buffer

  int forwardCalls = 0;
  int adapterCalls = 0;
  std::vector<BOOL> forwardSorts, addressSorts, neighbourSorts;
  std::vector<MIB_IPFORWARDROW> created, deleted;
};

StandinIpHelper* standin = nullptr;

template <typename Table, typename Row>
DWORD AnswerTable(const std::vector<Row>& rows, Table* table, PULONG size) {
  const ULONG needed = static_cast<ULONG>(offsetof(Table, table) + rows.size() * sizeof(Row));
  if (!table || *size < needed) {
    *size = needed;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  table->dwNumEntries = static_cast<DWORD>(rows.size());
  if (!rows.empty()) std::memcpy(table->table, rows.data(), rows.size() * sizeof(Row));
  return NO_ERROR;
}

DWORD WINAPI StandinGetIpForwardTable(PMIB_IPFORWARDTABLE table, PULONG size, BOOL sort) {
  ++standin->forwardCalls;
  standin->forwardSorts.push_back(sort);
  if (!table) {
    if (standin->forwardSizeQueryError != ERROR_INSUFFICIENT_BUFFER) {
      return standin->forwardSizeQueryError;
    }
    const DWORD error = AnswerTable(standin->forwardTable, table, size);
    // Routes that arrive while the caller allocates its buffer.
    standin->forwardTable.insert(standin->forwardTable.end(),
                                 standin->rowsAddedAfterSizeQuery.begin(),
                                 standin->rowsAddedAfterSizeQuery.end());
    standin->rowsAddedAfterSizeQuery.clear();
    return error;
  }
  if (standin->forwardReadError != NO_ERROR) return standin->forwardReadError;
  return AnswerTable(standin->forwardTable, table, size);
}

DWORD WINAPI StandinCreateIpForwardEntry(PMIB_IPFORWARDROW row) {
  standin->created.push_back(*row);
  return NO_ERROR;
}

DWORD WINAPI StandinDeleteIpForwardEntry(PMIB_IPFORWARDROW row) {
  standin->deleted.push_back(*row);
  return NO_ERROR;
}

DWORD WINAPI StandinGetIpAddrTable(PMIB_IPADDRTABLE table, PULONG size, BOOL sort) {
  standin->addressSorts.push_back(sort);
  return AnswerTable(standin->addressTable, table, size);
}

DWORD WINAPI StandinGetIpNetTable(PMIB_IPNETTABLE table, PULONG size, BOOL sort) {
  standin->neighbourSorts.push_back(sort);
  return AnswerTable(standin->neighbourTable, table, size);
}

// Lays out the adapter report inside the caller's buffer, as the system does:
// the adapters, their addresses and the socket addresses all point into it.
class ReportWriter {
 public:
  explicit ReportWriter(char* buffer) : base_(buffer) {}
  template <typename T>
  T* Place() {
    used_ = (used_ + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
            alignof(std::max_align_t);
    T* item = reinterpret_cast<T*>(base_ + used_);
    std::memset(static_cast<void*>(item), 0, sizeof(T));
    used_ += sizeof(T);
    return item;
  }
  SOCKET_ADDRESS Ipv4(std::uint32_t address) {
    auto* socket = Place<sockaddr_in>();
    socket->sin_family = AF_INET;
    socket->sin_addr.s_addr = address;
    return {reinterpret_cast<LPSOCKADDR>(socket), sizeof(sockaddr_in)};
  }
  char* Text(const char* text) {
    char* copy = base_ + used_;
    std::strcpy(copy, text);
    used_ += std::strlen(text) + 1;
    return copy;
  }

 private:
  char* base_;
  std::size_t used_ = 0;
};

// Two adapters: a network card with a /24 address and a gateway, and a dial-up
// tunnel with a host address, two gateways' worth of report on the first.
void WriteAdapterReport(char* buffer) {
  ReportWriter writer(buffer);
  auto* card = writer.Place<IP_ADAPTER_ADDRESSES>();
  card->AdapterName = writer.Text("{4C1B8E2A-7F3D-4E55-9A10-2B6C3D4E5F60}");
  card->IfIndex = 11;
  auto* cardAddress = writer.Place<IP_ADAPTER_UNICAST_ADDRESS>();
  cardAddress->Address = writer.Ipv4(Ip(u"192.168.1.23"));
  cardAddress->OnLinkPrefixLength = 24;
  auto* cardSecond = writer.Place<IP_ADAPTER_UNICAST_ADDRESS>();
  cardSecond->Address = writer.Ipv4(Ip(u"172.20.0.5"));
  cardSecond->OnLinkPrefixLength = 12;
  cardAddress->Next = cardSecond;
  card->FirstUnicastAddress = cardAddress;
  auto* gateway = writer.Place<IP_ADAPTER_GATEWAY_ADDRESS_LH>();
  gateway->Address = writer.Ipv4(Ip(u"192.168.1.1"));
  auto* secondGateway = writer.Place<IP_ADAPTER_GATEWAY_ADDRESS_LH>();
  secondGateway->Address = writer.Ipv4(Ip(u"192.168.1.254"));
  gateway->Next = secondGateway;
  card->FirstGatewayAddress = gateway;

  auto* tunnel = writer.Place<IP_ADAPTER_ADDRESSES>();
  tunnel->AdapterName = writer.Text("{D3A9C7E1-0B2F-4A6D-8C4E-1F2A3B4C5D6E}");
  tunnel->IfIndex = 27;
  auto* tunnelAddress = writer.Place<IP_ADAPTER_UNICAST_ADDRESS>();
  tunnelAddress->Address = writer.Ipv4(Ip(u"10.8.0.6"));
  tunnelAddress->OnLinkPrefixLength = 32;
  tunnel->FirstUnicastAddress = tunnelAddress;
  card->Next = tunnel;
}

ULONG WINAPI StandinGetAdaptersAddresses(ULONG family, ULONG, PVOID, PIP_ADAPTER_ADDRESSES report,
                                         PULONG size) {
  ++standin->adapterCalls;
  if (family != AF_INET) return ERROR_INVALID_PARAMETER;
  if (standin->adapterReportSize == 0) return ERROR_NO_DATA;
  if (!report || *size < standin->adapterReportSize) {
    *size = standin->adapterReportSize;
    return ERROR_BUFFER_OVERFLOW;
  }
  WriteAdapterReport(reinterpret_cast<char*>(report));
  return NO_ERROR;
}

IpHelperFunctions StandinFunctions() {
  IpHelperFunctions functions;
  functions.getIpForwardTable = StandinGetIpForwardTable;
  functions.createIpForwardEntry = StandinCreateIpForwardEntry;
  functions.deleteIpForwardEntry = StandinDeleteIpForwardEntry;
  functions.getIpAddrTable = StandinGetIpAddrTable;
  functions.getIpNetTable = StandinGetIpNetTable;
  functions.getAdaptersAddresses = StandinGetAdaptersAddresses;
  return functions;
}

MIB_IPFORWARDROW MibRow(std::uint32_t destination, std::uint32_t mask, std::uint32_t nextHop,
                        DWORD interfaceIndex, DWORD type, DWORD protocol, DWORD metric) {
  MIB_IPFORWARDROW row{};
  row.dwForwardDest = destination;
  row.dwForwardMask = mask;
  row.dwForwardNextHop = nextHop;
  row.dwForwardIfIndex = interfaceIndex;
  row.dwForwardType = type;
  row.dwForwardProto = protocol;
  row.dwForwardAge = 4711;
  row.dwForwardMetric1 = metric;
  row.dwForwardMetric2 = row.dwForwardMetric3 = row.dwForwardMetric4 = row.dwForwardMetric5 =
      MIB_IPROUTE_METRIC_UNUSED;
  return row;
}

// The bytes of an address as they lie in memory (network byte order: the
// dotted quad's numbers in reading order).
std::vector<int> BytesOf(DWORD address) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// A recorded row as Windows' rules see it, read field by field from the
// structure the system received.
Ipv4ForwardRow AsRulesSeeIt(const MIB_IPFORWARDROW& mib) {
  Ipv4ForwardRow row;
  row.destination = mib.dwForwardDest;
  row.mask = mib.dwForwardMask;
  row.nextHop = mib.dwForwardNextHop;
  row.interfaceIndex = mib.dwForwardIfIndex;
  row.type = mib.dwForwardType;
  row.protocol = mib.dwForwardProto;
  row.metric1 = mib.dwForwardMetric1;
  return row;
}

class Win32RoutesTest : public ::testing::Test {
 protected:
  Win32RoutesTest() {
    standin = &ip_;
    // A Windows 7 machine on a home network with a dial-up tunnel up: the
    // default route through the router, the network's route, the tunnel's
    // host route, as GetIpForwardTable sorts them.
    const std::uint32_t router = Ip(u"192.168.1.1");
    const std::uint32_t card = Ip(u"192.168.1.23");
    const std::uint32_t tunnel = Ip(u"10.8.0.6");
    ip_.forwardTable = {
        MibRow(0, 0, router, 11, MIB_IPROUTE_TYPE_INDIRECT, MIB_IPPROTO_NETMGMT, 35),
        MibRow(Ip(u"10.8.0.6"), Ip(u"255.255.255.255"), tunnel, 27, MIB_IPROUTE_TYPE_DIRECT,
               MIB_IPPROTO_LOCAL, 282),
        MibRow(Ip(u"192.168.1.0"), Ip(u"255.255.255.0"), card, 11, MIB_IPROUTE_TYPE_DIRECT,
               MIB_IPPROTO_LOCAL, 276),
    };
    ip_.addressTable = {{tunnel, 27, Ip(u"255.255.255.255"), 0, 0, 0, 0},
                        {card, 11, Ip(u"255.255.255.0"), 0, 0, 0, 0}};
    ip_.neighbourTable = {{11, 6, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0}, router, 3}};
  }
  ~Win32RoutesTest() override { standin = nullptr; }

  // The machine's interfaces for Windows' rules, from its address table as the
  // adapter reads it; the interface metrics of a 1 Gbit/s card and a tunnel.
  std::vector<sim::RouteInterface> Interfaces() {
    std::vector<sim::RouteInterface> interfaces{{11, {}, 10}, {27, {}, 26}};
    for (const Ipv4AddressRow& row : routes_.ReadAddressTable()) {
      for (auto& candidate : interfaces) {
        if (candidate.index == row.interfaceIndex) {
          candidate.addresses.push_back({row.address, row.mask});
        }
      }
    }
    return interfaces;
  }

  StandinIpHelper ip_;
  Win32Routes routes_{StandinFunctions()};
};

// The rows the route operations build from a copy of the table's first row:
// a game range on the tunnel (on-link, through the tunnel's own address) and a
// host route to the line's server through the local gateway.
TEST_F(Win32RoutesTest, HandsWindowsRowsItAccepts) {
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  ASSERT_EQ(table.rows.size(), 3u);
  const Ipv4ForwardRow& templateRow = table.rows[0];

  Ipv4ForwardRow game = templateRow;
  game.destination = Ip(u"203.0.113.0");
  game.mask = Ip(u"255.255.255.0");
  game.nextHop = Ip(u"10.8.0.6");
  game.interfaceIndex = 27;
  game.type = 3;
  Ipv4ForwardRow server = templateRow;
  server.destination = Ip(u"198.51.100.7");
  server.mask = Ip(u"255.255.255.255");
  server.interfaceIndex = 11;
  server.type = 3;
  server.protocol = 3;
  EXPECT_EQ(routes_.CreateForwardEntry(game), 0u);
  EXPECT_EQ(routes_.CreateForwardEntry(server), 0u);

  ASSERT_EQ(ip_.created.size(), 2u);
  const MIB_IPFORWARDROW& gameRow = ip_.created[0];
  EXPECT_EQ(BytesOf(gameRow.dwForwardDest), (std::vector<int>{203, 0, 113, 0}));
  EXPECT_EQ(BytesOf(gameRow.dwForwardMask), (std::vector<int>{255, 255, 255, 0}));
  EXPECT_EQ(BytesOf(gameRow.dwForwardNextHop), (std::vector<int>{10, 8, 0, 6}));
  EXPECT_EQ(gameRow.dwForwardIfIndex, 27u);
  EXPECT_EQ(gameRow.dwForwardType, static_cast<DWORD>(MIB_IPROUTE_TYPE_DIRECT));
  EXPECT_EQ(gameRow.dwForwardProto, static_cast<DWORD>(MIB_IPPROTO_NETMGMT));
  EXPECT_EQ(gameRow.dwForwardMetric1, 35u);
  EXPECT_EQ(gameRow.dwForwardAge, 4711u);
  EXPECT_EQ(gameRow.dwForwardMetric5, MIB_IPROUTE_METRIC_UNUSED);
  const MIB_IPFORWARDROW& serverRow = ip_.created[1];
  EXPECT_EQ(BytesOf(serverRow.dwForwardDest), (std::vector<int>{198, 51, 100, 7}));
  EXPECT_EQ(BytesOf(serverRow.dwForwardMask), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(BytesOf(serverRow.dwForwardNextHop), (std::vector<int>{192, 168, 1, 1}));
  EXPECT_EQ(serverRow.dwForwardIfIndex, 11u);

  const auto interfaces = Interfaces();
  for (const MIB_IPFORWARDROW& row : ip_.created) {
    EXPECT_EQ(sim::RouteRowProblem(AsRulesSeeIt(row), interfaces), "")
        << DottedQuad(row.dwForwardDest);
  }
}

// A row of the table deleted as the table gave it reaches the system
// unchanged, every field in its place.
TEST_F(Win32RoutesTest, DeletesTheRowExactlyAsTheTableGaveIt) {
  ip_.forwardTable[2].dwForwardPolicy = 7;
  ip_.forwardTable[2].dwForwardNextHopAS = 64512;
  ip_.forwardTable[2].dwForwardMetric2 = 2;
  ip_.forwardTable[2].dwForwardMetric3 = 3;
  ip_.forwardTable[2].dwForwardMetric4 = 4;
  ip_.forwardTable[2].dwForwardMetric5 = 5;
  const MIB_IPFORWARDROW original = ip_.forwardTable[2];
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(routes_.DeleteForwardEntry(table.rows[2]), 0u);
  ASSERT_EQ(ip_.deleted.size(), 1u);
  EXPECT_EQ(std::memcmp(&ip_.deleted[0], &original, sizeof original), 0);
}

TEST_F(Win32RoutesTest, KeepsTheSizeQueryErrorAndReadsNothingAfterAFailedOne) {
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  EXPECT_EQ(table.sizeQueryError, static_cast<std::uint32_t>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(ip_.forwardCalls, 2);

  for (const DWORD error : {DWORD{ERROR_NO_DATA}, DWORD{ERROR_NOT_SUPPORTED}}) {
    ip_.forwardCalls = 0;
    ip_.forwardSizeQueryError = error;
    const Ipv4ForwardTable failed = routes_.ReadForwardTable();
    EXPECT_EQ(failed.sizeQueryError, error);
    EXPECT_TRUE(failed.rows.empty());
    EXPECT_EQ(ip_.forwardCalls, 1) << "no read after a failed size query";
  }
}

TEST_F(Win32RoutesTest, ReadsATableThatGrewAfterTheSizeQuery) {
  for (int i = 0; i < 50; ++i) {
    ip_.rowsAddedAfterSizeQuery.push_back(
        MibRow(HostOrder((203u << 24) | (static_cast<std::uint32_t>(i) << 8)), Ip(u"255.255.255.0"),
               Ip(u"10.8.0.6"), 27, 3, 3, 35));
  }
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  EXPECT_EQ(table.sizeQueryError, static_cast<std::uint32_t>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_EQ(table.rows.size(), 53u);
  EXPECT_EQ(table.rows[52].destination, Ip(u"203.0.49.0"));
}

// A table whose size was known but whose rows could not be read must not pass
// for an empty table.
TEST_F(Win32RoutesTest, AReadThatFailsAfterTheSizeQueryReportsItsError) {
  ip_.forwardReadError = ERROR_ACCESS_DENIED;
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  EXPECT_EQ(table.sizeQueryError, static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(table.rows.empty());
}

TEST_F(Win32RoutesTest, AsksTheRoutingAndAddressTablesSortedAndTheArpTableAsItIs) {
  routes_.ReadForwardTable();
  const auto addresses = routes_.ReadAddressTable();
  const auto neighbours = routes_.ReadNeighbourTable();
  EXPECT_EQ(ip_.forwardSorts, (std::vector<BOOL>{TRUE, TRUE}));
  EXPECT_EQ(ip_.addressSorts, (std::vector<BOOL>{TRUE, TRUE}));
  EXPECT_EQ(ip_.neighbourSorts, (std::vector<BOOL>{FALSE, FALSE}));
  EXPECT_EQ(addresses,
            (std::vector<Ipv4AddressRow>{{Ip(u"10.8.0.6"), Ip(u"255.255.255.255"), 27},
                                         {Ip(u"192.168.1.23"), Ip(u"255.255.255.0"), 11}}));
  EXPECT_EQ(neighbours, (std::vector<Ipv4NeighbourRow>{{Ip(u"192.168.1.1"), 11}}));
}

// Wine's "sorted" routing table is out of order; the first row must still be
// the default route, then destinations ascending as addresses (not as the
// numbers they are in memory), then protocol, policy and next hop.
TEST_F(Win32RoutesTest, PutsTheTablesInOrderWhenTheSystemDoesNot) {
  const std::uint32_t host = Ip(u"255.255.255.255");
  const std::uint32_t router = Ip(u"192.168.1.1");
  ip_.forwardTable = {
      MibRow(Ip(u"172.17.56.125"), host, router, 11, 4, 3, 35),
      MibRow(Ip(u"172.16.156.61"), host, router, 11, 4, 3, 35),
      MibRow(0, 0, router, 11, 4, 3, 35),
      MibRow(Ip(u"10.0.0.255"), host, router, 11, 4, 3, 35),
      MibRow(Ip(u"10.0.1.0"), host, Ip(u"192.168.1.254"), 11, 4, 3, 35),
      MibRow(Ip(u"10.0.1.0"), host, router, 11, 4, 3, 35),
      MibRow(Ip(u"10.0.1.0"), host, router, 11, 3, 2, 35),
  };
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  std::vector<std::string> order;
  for (const Ipv4ForwardRow& row : table.rows) {
    order.push_back(DottedQuad(row.destination) + " p" + std::to_string(row.protocol) + " " +
                    DottedQuad(row.nextHop));
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"0.0.0.0 p3 192.168.1.1", "10.0.0.255 p3 192.168.1.1",
                                      "10.0.1.0 p2 192.168.1.1", "10.0.1.0 p3 192.168.1.1",
                                      "10.0.1.0 p3 192.168.1.254", "172.16.156.61 p3 192.168.1.1",
                                      "172.17.56.125 p3 192.168.1.1"}));

  ip_.addressTable = {{Ip(u"192.168.1.23"), 11, Ip(u"255.255.255.0"), 0, 0, 0, 0},
                      {Ip(u"10.8.0.6"), 27, host, 0, 0, 0, 0},
                      {Ip(u"127.0.0.1"), 1, Ip(u"255.0.0.0"), 0, 0, 0, 0}};
  const auto addresses = routes_.ReadAddressTable();
  ASSERT_EQ(addresses.size(), 3u);
  EXPECT_EQ(addresses[0].interfaceIndex, 27u);
  EXPECT_EQ(addresses[1].interfaceIndex, 1u);
  EXPECT_EQ(addresses[2].interfaceIndex, 11u);
}

// The report is larger than the first buffer the adapter offers: it asks
// again with the size the system names. Masks come from the prefix lengths;
// the first gateway is the first of the list.
TEST_F(Win32RoutesTest, ReadsTheAdapterReport) {
  ip_.adapterReportSize = 40000;
  const std::vector<AdapterReport> adapters = routes_.ReadAdapters();
  EXPECT_EQ(ip_.adapterCalls, 2);
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[0].name, u"{4C1B8E2A-7F3D-4E55-9A10-2B6C3D4E5F60}");
  EXPECT_EQ(adapters[0].interfaceIndex, 11u);
  EXPECT_EQ(adapters[0].firstGateway, Ip(u"192.168.1.1"));
  EXPECT_EQ(adapters[0].addresses,
            (std::vector<Ipv4Prefix>{{Ip(u"192.168.1.23"), Ip(u"255.255.255.0")},
                                     {Ip(u"172.20.0.5"), Ip(u"255.240.0.0")}}));
  EXPECT_EQ(adapters[1].name, u"{D3A9C7E1-0B2F-4A6D-8C4E-1F2A3B4C5D6E}");
  EXPECT_EQ(adapters[1].interfaceIndex, 27u);
  EXPECT_EQ(adapters[1].firstGateway, 0u);
  EXPECT_EQ(adapters[1].addresses,
            (std::vector<Ipv4Prefix>{{Ip(u"10.8.0.6"), Ip(u"255.255.255.255")}}));

  ip_.adapterReportSize = 0;
  EXPECT_TRUE(routes_.ReadAdapters().empty());
}

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  return std::wstring(path, length);
}

// Without the library every call fails with the loader's error and every read
// is empty; a library without the functions gives "procedure not found".
TEST(Win32RoutesMissingTest, AnswersTheLoadersErrorAndEmptyReads) {
  const struct {
    std::wstring library;
    std::uint32_t error;
  } cases[] = {
      {SystemFolder() + L"\\no-such-iphlpapi.dll", ERROR_MOD_NOT_FOUND},
      {SystemFolder() + L"\\version.dll", ERROR_PROC_NOT_FOUND},
  };
  for (const auto& c : cases) {
    Win32Routes routes(c.library);
    Ipv4ForwardRow row;
    row.destination = Ip(u"203.0.113.0");
    EXPECT_EQ(routes.CreateForwardEntry(row), c.error);
    EXPECT_EQ(routes.DeleteForwardEntry(row), c.error);
    const Ipv4ForwardTable table = routes.ReadForwardTable();
    EXPECT_EQ(table.sizeQueryError, c.error);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(routes.ReadAddressTable().empty());
    EXPECT_TRUE(routes.ReadNeighbourTable().empty());
    EXPECT_TRUE(routes.ReadAdapters().empty());
  }
}

}  // namespace
}  // namespace dezor::win32
