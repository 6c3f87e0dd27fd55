/*
 * Checks the facts the adapter reads about the running machine (name lookup, computer name, user
 * SID, bitness, routes, adapters, Windows version, boot time) against the real system. Values
 * differ from machine to machine, so a test either compares with a second source, such as a direct
 * Windows call or the registry, or checks only the form of the text. Texts compared with narrow
 * strings or regular expressions go through Utf8 first. Each test builds its own Win32SystemFacts,
 * so no adapter object is shared between them.
 */
#include "platform/win32/Win32SystemFacts.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "core/protocol/SystemFacts.h"
#include "platform/win32/Win32Registry.h"

namespace dezor::win32 {
namespace {

std::string Utf8(const Text& text) { return TextToUtf8(text); }

// The SID of the process token's user as the system formats it.
std::string SystemFormattedProcessSid() {
  // Returns an empty string when a step fails, so callers must rule that out before comparing.
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
  DWORD size = 0;
  // With no buffer this call only reports the size needed.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  // Eight-byte elements keep TOKEN_USER aligned, and the extra one rounds up: 44 bytes give 44 / 8
  // + 1 = 6 elements, 48 bytes.
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  std::string result;
  if (GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    // The Sid pointer leads into the buffer, which must outlive the conversion.
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      result = Utf8(Text(text, text + wcslen(text)));
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return result;
}

TEST(Win32SystemFactsTest, ResolvesHostNamesToTheirFirstIPv4Address) {
  Win32SystemFacts facts;
  EXPECT_EQ(facts.ResolveHostIPv4(u"localhost"), std::optional<Text>(u"127.0.0.1"));
  EXPECT_EQ(facts.ResolveHostIPv4(u"10.20.30.40"), std::optional<Text>(u"10.20.30.40"));
  // The .invalid domain is reserved and never resolves.
  EXPECT_EQ(facts.ResolveHostIPv4(u"no-such-host.invalid"), std::nullopt);
  // The sockets layer is shut down after each lookup, so lookups repeat.
  EXPECT_EQ(facts.ResolveHostIPv4(u"localhost"), std::optional<Text>(u"127.0.0.1"));
}

TEST(Win32SystemFactsTest, ComputerNameIsANetBiosName) {
  Win32SystemFacts facts;
  const Text name = facts.ComputerNameText();
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 15u);
  // A copy that counted the terminating NUL would show up here.
  EXPECT_EQ(name.find(u'\0'), Text::npos);
}

TEST(Win32SystemFactsTest, UserSidMatchesTheSystemsFormatting) {
  Win32SystemFacts facts;
  const std::string expected = SystemFormattedProcessSid();
  // Without this, two failed reads would compare equal as empty strings.
  ASSERT_FALSE(expected.empty());
  const std::string sid = Utf8(facts.CurrentUserSid());
  EXPECT_EQ(sid.rfind("S-1-", 0), 0u) << sid;
  EXPECT_EQ(sid, expected);
}

TEST(Win32SystemFactsTest, UserSidComesFromTheThreadTokenWhenImpersonating) {
  Win32SystemFacts facts;
  // The thread gets a copy of the process token, so the expected user stays the same.
  ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
  HANDLE threadToken = nullptr;
  const bool hasThreadToken = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &threadToken);
  if (threadToken) CloseHandle(threadToken);
  const std::string sid = Utf8(facts.CurrentUserSid());
  // Ends the impersonation before the checks, so later tests on this thread don't inherit it.
  RevertToSelf();
  EXPECT_TRUE(hasThreadToken);
  EXPECT_EQ(sid, SystemFormattedProcessSid());
}

TEST(Win32SystemFactsTest, WindowsBitness) {
  Win32SystemFacts facts;
#if defined(_WIN64)
  EXPECT_TRUE(facts.IsWindows64());
#else
  // A 32-bit build runs under WOW64 only on 64-bit Windows.
  BOOL emulated = FALSE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &emulated));
  EXPECT_EQ(facts.IsWindows64(), emulated != FALSE);
#endif
}

TEST(Win32SystemFactsTest, RouteAndAdapterFactsHaveTheirTextForms) {
  Win32SystemFacts facts;
  // Each may be empty: a machine without routes or adapters has none.
  const std::regex dotted(R"((\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})?)");
  // Pairs are upper-case and joined by hyphens: "00-1A" matches, "00-1a" and "001A" do not.
  const std::regex mac(R"(([0-9A-F]{2}(-[0-9A-F]{2})*)?)");
  const std::string nextHop = Utf8(facts.FirstRouteNextHop());
  EXPECT_TRUE(std::regex_match(nextHop, dotted)) << nextHop;
  for (const AdapterFacts& adapter : facts.Adapters()) {
    const std::string gateway = Utf8(adapter.firstGateway);
    const std::string address = Utf8(adapter.macAddress);
    EXPECT_TRUE(std::regex_match(gateway, dotted)) << gateway;
    EXPECT_TRUE(std::regex_match(address, mac)) << address;
  }
  const std::string primary = Utf8(PrimaryAdapterMac(facts));
  EXPECT_TRUE(std::regex_match(primary, mac)) << primary;
}

TEST(Win32SystemFactsTest, WindowsProductNameFromTheRealRegistry) {
  Win32Registry registry;
  Win32SystemFacts facts;
  const std::string name = Utf8(WindowsProductName(registry, facts));
#if defined(_WIN64)
  const std::string suffix = " (64)";
#else
  const std::string suffix = facts.IsWindows64() ? " (64)" : " (32)";
#endif
  // Must stop the test here: with a shorter name the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GT(name.size(), suffix.size()) << name;  // a product name came before the suffix
  EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
  EXPECT_NE(name.find("Windows"), std::string::npos) << name;
}

TEST(Win32SystemFactsTest, WindowsVersionIsTheOneTheSystemRecords) {
  Win32SystemFacts facts;
  const std::string version = Utf8(facts.WindowsVersion());
  std::smatch parts;
  // The groups point into version, so it has to stay alive and unchanged. "Windows 10.0 build
  // 19045" gives "10", "0" and "19045".
  ASSERT_TRUE(std::regex_match(version, parts, std::regex(R"(Windows (\d+)\.(\d+) build (\d+)( .+)?)")))
      << version;
  EXPECT_GE(std::stoi(parts[1]), 6) << "Windows 7 or later";
  // The build the system records for itself, not what the program's
  // manifest would be told.
  Win32Registry registry;
  const RegistryRead build = registry.ReadValue(
      {RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"}, u"CurrentBuildNumber");
  ASSERT_TRUE(build.value.has_value());
  EXPECT_EQ(parts[3].str(), Utf8(std::get<Text>(*build.value)));
}

TEST(Win32SystemFactsTest, BootTimeStaysPutWhileTimePasses) {
  Win32SystemFacts facts;
  const std::uint64_t first = facts.BootTime();
  Sleep(1100);
  const std::uint64_t second = facts.BootTime();
  // Subtracts the smaller from the larger because the values are unsigned; one second of rounding
  // is allowed.
  EXPECT_LE(second > first ? second - first : first - second, 1u);
  const auto now = static_cast<std::uint64_t>(std::time(nullptr));
  EXPECT_LT(first, now);
  EXPECT_GT(first, 946'684'800u) << "after 2000-01-01: a time of day, not a time since the boot";
}

}  // namespace
}  // namespace dezor::win32
