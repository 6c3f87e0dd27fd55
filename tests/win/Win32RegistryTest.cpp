// The real registry adapter: value types, robustness to values written by
// other programs, and the 32-bit view of the machine key.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/Win32Registry.h"
#include "win/ScopedTestKeys.h"

namespace dezor::test {
namespace {

class Win32RegistryTest : public ::testing::Test {
 protected:
  // Must stay declared before userKey_, whose initializer calls keys_.UserPath(); members are
  // initialized in declaration order.
  ScopedTestKeys keys_;
  win32::Win32Registry registry_;
  RegistryKey userKey_{RegistryRoot::CurrentUser, ScopedTestKeys::ToText(keys_.UserPath()),
                       RegistryView::Native};

  // Writes raw data as another program could have written it.
  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    // Opens the key or creates it if it is missing, so a test can call this without CreateKey.
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keys_.UserPath().c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    // EXPECT rather than ASSERT, so that the handle is closed even when the write fails.
    EXPECT_EQ(RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(handle);
  }
};

TEST_F(Win32RegistryTest, ValuesOfTheThreeTypesAreWrittenAndReadBack) {
  // With no key, a read says that the key didn't open, and a write fails instead of creating the
  // key.
  EXPECT_FALSE(registry_.KeyExists(userKey_));
  EXPECT_FALSE(registry_.ReadValue(userKey_, u"v").keyOpened);
  EXPECT_FALSE(registry_.WriteValue(userKey_, u"v", Text(u"no key")));
  ASSERT_TRUE(registry_.CreateKey(userKey_));
  ASSERT_TRUE(registry_.KeyExists(userKey_));

  // Edge values of each type: empty text and empty binary must come back as values, not as
  // missing, and the zero byte must not cut the binary short.
  const RegistryValue values[] = {
      Text(u"简体 text"),
      Text(),
      std::uint32_t{0},
      std::uint32_t{0xFFFFFFFF},
      RegistryBinary{0, 1, 0xFE, 0xFF},
      RegistryBinary{},
  };
  // Each turn overwrites the same value, so the stored type has to change along with the data.
  for (const RegistryValue& value : values) {
    SCOPED_TRACE(value.index());
    ASSERT_TRUE(registry_.WriteValue(userKey_, u"Value", value));
    const RegistryRead read = registry_.ReadValue(userKey_, u"VALUE");  // names ignore case
    EXPECT_TRUE(read.keyOpened);
    EXPECT_FALSE(read.unsupportedType);
    EXPECT_EQ(read.value, value);
  }

  EXPECT_TRUE(registry_.DeleteValue(userKey_, u"value"));
  EXPECT_FALSE(registry_.DeleteValue(userKey_, u"value"));
  // The key opens but holds no such value, which callers can tell from a missing key by keyOpened.
  const RegistryRead missing = registry_.ReadValue(userKey_, u"value");
  EXPECT_TRUE(missing.keyOpened);
  EXPECT_FALSE(missing.value);
}

TEST_F(Win32RegistryTest, TextIsStoredAsATerminatedString) {
  ASSERT_TRUE(registry_.CreateKey(userKey_));
  ASSERT_TRUE(registry_.WriteValue(userKey_, u"s", Text(u"ab")));
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keys_.UserPath().c_str(), 0, KEY_QUERY_VALUE, &handle),
            ERROR_SUCCESS);
  DWORD type = 0;
  wchar_t data[8] = {};
  // In bytes: the buffer's capacity going in, the stored size coming out.
  DWORD size = sizeof(data);
  EXPECT_EQ(RegQueryValueExW(handle, L"s", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  RegCloseKey(handle);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // Two letters and the terminator, 6 bytes; the terminator counts in the stored size.
  EXPECT_EQ(size, 3 * sizeof(wchar_t));
  EXPECT_STREQ(data, L"ab");
}

TEST_F(Win32RegistryTest, ValuesWrittenByOtherProgramsAreReadSafely) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    std::optional<RegistryValue> expected;  // nullopt: an unsupported type
  };
  // Counts bytes, not characters, so a case can leave out the terminator or cut it in half: of
  // L"abc", 6 bytes are just the letters and 7 add half a terminator.
  const auto bytes = [](const wchar_t* text, std::size_t byteCount) {
    const auto* begin = reinterpret_cast<const BYTE*>(text);
    return std::vector<BYTE>(begin, begin + byteCount);
  };
  // A REG_DWORD is little-endian, so 7, 0, 0, 1 reads as 0x01000007. With only 2 bytes it is
  // reported like an unsupported type rather than filled up with zeros.
  const Case cases[] = {
      {"string without terminator", REG_SZ, bytes(L"abc", 6), Text(u"abc")},
      {"string of an odd size", REG_SZ, bytes(L"abc", 7), Text(u"abc")},
      {"empty string data", REG_SZ, {}, Text()},
      {"text after the terminator", REG_SZ, bytes(L"ab\0cd", 12), Text(u"ab")},
      {"expandable string stays unexpanded", REG_EXPAND_SZ, bytes(L"%TEMP%\\x", 18),
       Text(u"%TEMP%\\x")},
      {"dword", REG_DWORD, {7, 0, 0, 1}, std::uint32_t{0x01000007}},
      {"dword of 2 bytes", REG_DWORD, {7, 0}, std::nullopt},
      {"multi-string", REG_MULTI_SZ, bytes(L"a\0b\0", 10), std::nullopt},
      {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRaw(L"raw", c.type, c.data.empty() ? nullptr : c.data.data(),
           static_cast<DWORD>(c.data.size()));
    const RegistryRead read = registry_.ReadValue(userKey_, u"raw");
    EXPECT_TRUE(read.keyOpened);
    // An unsupported value sets the flag and gives no value, yet the key still counts as opened.
    EXPECT_EQ(read.unsupportedType, !c.expected.has_value());
    EXPECT_EQ(read.value, c.expected);
  }
}

TEST_F(Win32RegistryTest, ThirtyTwoBitViewOfTheMachineKeyLiesUnderWow6432Node) {
  // Without a second view there is no WOW6432Node for the checks below to find.
  if (!HasSeparate32BitView()) GTEST_SKIP() << "32-bit Windows has one registry view";
  const RegistryKey wow{RegistryRoot::LocalMachine, ScopedTestKeys::ToText(keys_.MachinePath()),
                        RegistryView::Wow32};
  ASSERT_TRUE(registry_.CreateKey(wow));
  ASSERT_TRUE(registry_.WriteValue(wow, u"AREACombobox2", Text(u"3")));
  EXPECT_EQ(registry_.ReadValue(wow, u"AREACombobox2").value, RegistryValue(Text(u"3")));

  // As a 64-bit program sees the machine: under WOW6432Node, not in SOFTWARE itself.
  const std::wstring redirected = L"SOFTWARE\\WOW6432Node\\" + keys_.MachineLeaf();
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, redirected.c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &handle),
            ERROR_SUCCESS);
  wchar_t data[8] = {};
  DWORD size = sizeof(data);
  EXPECT_EQ(RegQueryValueExW(handle, L"AREACombobox2", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(data, L"3");
  RegCloseKey(handle);
  // The plain path in the 64-bit view must not exist, or the adapter wrote to the wrong side. A
  // failed open gives no handle to close.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keys_.MachinePath().c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &handle),
            ERROR_FILE_NOT_FOUND);

  // The same path again with only the view changed, so the result depends on the program's own
  // bitness.
  const RegistryKey native{RegistryRoot::LocalMachine, wow.path, RegistryView::Native};
#if defined(_WIN64)
  EXPECT_FALSE(registry_.KeyExists(native));
#else
  EXPECT_TRUE(registry_.KeyExists(native));  // a 32-bit program's own view is the 32-bit one
#endif
}

}  // namespace
}  // namespace dezor::test
