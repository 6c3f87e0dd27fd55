// The route adapter's reads under Wine against the kernel routing table of the
// network namespace that with-route-namespace.sh builds (20 000 routes on a TUN
// device): every route is read with its destination, mask, next hop and
// interface, in the order Windows sorts; the address table and the adapter
// report name the same interface.
#include <gtest/gtest.h>

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "core/base/Ipv4Text.h"
#include "platform/win32/Win32Routes.h"
#include "support/RequiredEnvironment.h"

namespace dezor::win32 {
namespace {

// An address from its dotted quad, and back, for the cases below.
std::uint32_t Ip(std::u16string_view dotted) { return ParseIpv4(dotted).value(); }
std::string DottedQuad(std::uint32_t address) { return TextToUtf8(FormatIpv4(address)); }

// The namespace as the script describes it.
const std::uint32_t kDeviceAddress = Ip(u"10.99.0.1");
const std::uint32_t kDeviceMask = Ip(u"255.255.255.0");
const std::uint32_t kGateway = Ip(u"10.99.0.2");

// Route i of the script: an on-link /30 for an even i, a /32 host route
// through the gateway for an odd one.
struct GeneratedRoute {
  std::uint32_t destination;
  std::uint32_t mask;
  bool throughGateway;
};

GeneratedRoute Generated(int i) {
  const std::uint32_t base = (172u << 24) | (16u << 16);
  const bool odd = i % 2 == 1;
  return {HostOrder(base + 4u * static_cast<std::uint32_t>(i) + (odd ? 1u : 0u)),
          odd ? Ip(u"255.255.255.255") : Ip(u"255.255.255.252"), odd};
}

int EnvironmentNumber(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : -1;
}

class Win32RoutesKernelTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DEZOR_REQUIRE_ENVIRONMENT(
        std::getenv("DEZOR_ROUTE_NAMESPACE") != nullptr,
        "not inside the route namespace (run through with-route-namespace.sh)");
    count_ = EnvironmentNumber("DEZOR_ROUTE_COUNT");
    kernelRows_ = EnvironmentNumber("DEZOR_KERNEL_ROUTE_ROWS");
    ASSERT_GT(count_, 0);
  }

  // The interface index of the TUN device, from the address table.
  std::uint32_t DeviceIndex() {
    for (const Ipv4AddressRow& row : routes_.ReadAddressTable()) {
      if (row.address == kDeviceAddress) {
        EXPECT_EQ(row.mask, kDeviceMask);
        return row.interfaceIndex;
      }
    }
    ADD_FAILURE() << "the address table has no row for " << DottedQuad(kDeviceAddress);
    return 0;
  }

  int count_ = 0;
  int kernelRows_ = 0;
  Win32Routes routes_;
};

TEST_F(Win32RoutesKernelTableTest, ReadsEveryRouteOfTheKernelTable) {
  const std::uint32_t device = DeviceIndex();
  ASSERT_NE(device, 0u);
  const auto start = std::chrono::steady_clock::now();
  const Ipv4ForwardTable table = routes_.ReadForwardTable();
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  std::cout << "read " << table.rows.size() << " rows in " << elapsed.count() << " s\n";

  EXPECT_EQ(table.sizeQueryError, static_cast<std::uint32_t>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_EQ(static_cast<int>(table.rows.size()), kernelRows_);

  // Sorted by destination, so the default route comes first (Wine's own
  // "sorted" table is not in order; the adapter puts it in order).
  EXPECT_EQ(table.rows.front().destination, 0u);
  EXPECT_EQ(table.rows.front().nextHop, kGateway);
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    ASSERT_LE(HostOrder(table.rows[i - 1].destination), HostOrder(table.rows[i].destination))
        << "rows " << i - 1 << " and " << i;
  }

  std::map<std::pair<std::uint32_t, std::uint32_t>, const Ipv4ForwardRow*> byPrefix;
  for (const Ipv4ForwardRow& row : table.rows) byPrefix[{row.destination, row.mask}] = &row;
  int found = 0;
  for (int i = 0; i < count_; ++i) {
    const GeneratedRoute route = Generated(i);
    const auto it = byPrefix.find({route.destination, route.mask});
    if (it == byPrefix.end()) {
      ADD_FAILURE() << "route " << i << " to " << DottedQuad(route.destination) << " is missing";
      continue;
    }
    ++found;
    const Ipv4ForwardRow& row = *it->second;
    EXPECT_EQ(row.interfaceIndex, device) << "route " << i;
    if (route.throughGateway) {
      EXPECT_EQ(row.nextHop, kGateway) << "route " << i;
      EXPECT_EQ(row.type, 4u) << "route " << i << " (indirect)";
    } else {
      EXPECT_EQ(row.nextHop, kDeviceAddress) << "route " << i << " (on-link)";
      EXPECT_EQ(row.type, 3u) << "route " << i << " (direct)";
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(found, count_);
}

// The address table and the adapter report agree on the device: its address
// with the network's mask, its index, and the default route's gateway.
TEST_F(Win32RoutesKernelTableTest, ReportsTheDeviceWithItsAddressAndGateway) {
  const std::uint32_t device = DeviceIndex();
  ASSERT_NE(device, 0u);
  const AdapterReport* found = nullptr;
  const std::vector<AdapterReport> adapters = routes_.ReadAdapters();
  for (const AdapterReport& adapter : adapters) {
    if (adapter.interfaceIndex == device) found = &adapter;
  }
  ASSERT_NE(found, nullptr) << "no adapter with the index " << device;
  EXPECT_FALSE(found->name.empty());
  EXPECT_EQ(found->addresses, (std::vector<Ipv4Prefix>{{kDeviceAddress, kDeviceMask}}));
  EXPECT_EQ(found->firstGateway, kGateway);
}

}  // namespace
}  // namespace dezor::win32
