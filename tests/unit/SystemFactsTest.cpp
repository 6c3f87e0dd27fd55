/*
 * Checks how facts about the computer become the texts the client uses: the hardware address of
 * the adapter leading to the default gateway, the Windows name with its bitness, and formatted
 * addresses. The first two read through simulated facts and a simulated registry, which each case
 * fills before the call. The formatters are called on plain bytes.
 */
#include "core/protocol/SystemFacts.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystemFacts.h"

namespace dezor {
namespace {

TEST(PrimaryAdapterMacTest, PicksTheAdapterWhoseFirstGatewayIsTheFirstRoutesNextHop) {
  struct Case {
    const char* what;
    Text nextHop;
    std::vector<AdapterFacts> adapters;
    Text expected;
  };
  const Case cases[] = {
      {"second adapter matches", u"192.168.1.1",
       {{u"10.0.0.1", u"00-11-22-33-44-55"}, {u"192.168.1.1", u"00-1A-2B-3C-4D-5E"}},
       u"00-1A-2B-3C-4D-5E"},
      {"first of two matching adapters", u"10.0.0.1",
       {{u"10.0.0.1", u"00-11-22-33-44-55"}, {u"10.0.0.1", u"66-77-88-99-AA-BB"}},
       u"00-11-22-33-44-55"},
      {"spaces removed on both sides and from the address", u" 192.168.1.1",
       {{u"192.168.1.1  ", u"00 1A 2B 3C 4D 5E "}}, u"001A2B3C4D5E"},
      {"no adapter has that gateway", u"192.168.1.1",
       {{u"192.168.1.254", u"00-1A-2B-3C-4D-5E"}, {u"", u"00-11-22-33-44-55"}}, u""},
      {"a longer gateway is no match", u"10.0.0.1", {{u"10.0.0.10", u"00-11-22-33-44-55"}}, u""},
      {"no adapters", u"192.168.1.1", {}, u""},
      {"empty route table, adapter without gateway", u"",
       {{u"", u"00-11-22-33-44-55"}}, u""},
      {"the matching adapter has no address", u"192.168.1.1", {{u"192.168.1.1", u""}}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimSystemFacts facts;
    facts.SetFirstRouteNextHop(c.nextHop);
    facts.SetAdapters(c.adapters);
    EXPECT_EQ(TextToUtf8(PrimaryAdapterMac(facts)), TextToUtf8(c.expected));
  }
}

TEST(WindowsProductNameTest, ProductNameWithTheBitnessOfWindows) {
  const RegistryKey currentVersion{RegistryRoot::LocalMachine,
                                   u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                   RegistryView::Native};
  struct Case {
    const char* what;
    std::optional<sim::SimValue> productName;
    bool windows64;
    Text expected;
  };
  const Case cases[] = {
      {"64-bit", Text(u"Windows 7 Ultimate"), true, u"Windows 7 Ultimate (64)"},
      {"32-bit", Text(u"Windows XP"), false, u"Windows XP (32)"},
      {"Chinese edition name", Text(u"Windows 7 旗舰版"), true, u"Windows 7 旗舰版 (64)"},
      {"value missing", std::nullopt, true, u" (64)"},
      {"not a text", sim::SimValue(std::uint32_t{7}), false, u" (32)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimRegistry registry;
    registry.CreateKey(currentVersion);
    // A missing value leaves the key itself in place, which differs from the unreadable key tested
    // below. The suffix keeps its leading space even with no name before it.
    if (c.productName) registry.Set(currentVersion, u"ProductName", *c.productName);
    sim::SimSystemFacts facts;
    facts.SetWindows64(c.windows64);
    EXPECT_EQ(TextToUtf8(WindowsProductName(registry, facts)), TextToUtf8(c.expected));
  }
}

TEST(WindowsProductNameTest, UnreadableKeyGivesTheBitnessAlone) {
  const RegistryKey currentVersion{RegistryRoot::LocalMachine,
                                   u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                   RegistryView::Native};
  sim::SimRegistry registry;
  // The value is stored before access is denied, so an empty name here comes from the refusal and
  // not from a missing value.
  registry.Set(currentVersion, u"ProductName", Text(u"Windows 10 Pro"));
  registry.DenyAccess(currentVersion);
  sim::SimSystemFacts facts;
  facts.SetWindows64(true);
  EXPECT_EQ(TextToUtf8(WindowsProductName(registry, facts)), " (64)");
}

// Bytes become two upper-case hex digits with hyphens only between them. The length is not fixed
// at six: eight bytes are all written, and no bytes give an empty text.
TEST(SystemFactsFormatTest, IPv4AndHardwareAddresses) {
  EXPECT_EQ(FormatIPv4({127, 0, 0, 1}), u"127.0.0.1");
  EXPECT_EQ(FormatIPv4({255, 255, 255, 0}), u"255.255.255.0");
  const std::uint8_t mac[] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  EXPECT_EQ(FormatMacAddress(mac), u"00-1A-2B-3C-4D-5E");
  const std::uint8_t eightBytes[] = {0xff, 0, 1, 2, 3, 4, 5, 0x80};
  EXPECT_EQ(FormatMacAddress(eightBytes), u"FF-00-01-02-03-04-05-80");
  EXPECT_EQ(FormatMacAddress({}), u"");
}

}  // namespace
}  // namespace dezor
