// The settings store on the real registry and the real data protection, in
// test keys laid out like the client's own.
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/SettingsStore.h"
#include "platform/win32/Win32DataProtection.h"
#include "platform/win32/Win32Registry.h"
#include "win/ScopedTestKeys.h"

namespace dezor::test {
namespace {

// The client's key layout (roots and views) with the test's own paths.
SettingsKeys TestSettingsKeys(const ScopedTestKeys& testKeys) {
  // The default keys hold the client's own paths, so both must be replaced. A path left as it is
  // would let a test write into the real settings of the shared prefix.
  SettingsKeys keys;
  keys.user.path = ScopedTestKeys::ToText(testKeys.UserPath());
  keys.machine.path = ScopedTestKeys::ToText(testKeys.MachinePath());
  return keys;
}

// The tests use the store from one side and the raw registry from the other: they plant values and
// load them through store_, or save through store_ and look at the stored bytes. Both sides meet
// in one key because keys_ and the helpers take the path from the same testKeys_.
class SettingsStoreWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops a test before its body runs if a path is still the client's own.
    ASSERT_NE(keys_.user.path, SettingsKeys().user.path);
    ASSERT_NE(keys_.machine.path, SettingsKeys().machine.path);
  }

  HKEY OpenUserKey(REGSAM access) {
    HKEY handle = nullptr;
    // Creates the key when it is missing, so a helper works before the store has saved anything.
    // The caller closes the handle; on failure it is null and the test is marked as failed.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, testKeys_.UserPath().c_str(), 0, nullptr, 0,
                              access, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    return handle;
  }
  void SetUserString(const wchar_t* name, const std::wstring& text) {
    HKEY handle = OpenUserKey(KEY_SET_VALUE);
    // The size is in bytes and counts the terminating null, so "bob" is stored as (3 + 1) * 2 = 8
    // bytes.
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
  }
  // Numbers are given as little-endian bytes: {1, 0, 0, 0} with REG_DWORD is 1.
  void SetUserRaw(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    HKEY handle = OpenUserKey(KEY_SET_VALUE);
    RegSetValueExW(handle, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
  }
  // The type and data of a value as stored.
  std::pair<DWORD, std::vector<BYTE>> QueryUser(const wchar_t* name) {
    HKEY handle = OpenUserKey(KEY_QUERY_VALUE);
    DWORD type = 0;
    std::vector<BYTE> data(4096);
    // Goes in as the room available and comes back as the size of the data. A missing value, or
    // one above 4096 bytes, fails the query and is reported as REG_NONE with no data.
    DWORD size = static_cast<DWORD>(data.size());
    const LONG status = RegQueryValueExW(handle, name, nullptr, &type, data.data(), &size);
    RegCloseKey(handle);
    data.resize(status == ERROR_SUCCESS ? size : 0);
    return {status == ERROR_SUCCESS ? type : REG_NONE, data};
  }

  // Must stay the first member: keys_ is built from it, and being destroyed last it removes the
  // keys only after the store and the registry are gone.
  ScopedTestKeys testKeys_;
  const SettingsKeys keys_ = TestSettingsKeys(testKeys_);
  win32::Win32Registry registry_;
  win32::Win32DataProtection protection_;
  SettingsStore store_{registry_, protection_, keys_};
};

TEST_F(SettingsStoreWin32Test, PlainPasswordIsMigratedToTheProtectedFormByARememberingLogin) {
  SetUserRaw(L"savepassword", REG_DWORD, {1, 0, 0, 0});
  SetUserString(L"username", L"bob");
  SetUserString(L"password", L"旧 password");
  SetUserString(L"savelang", L"2");

  const LoginValuesRead before = store_.LoadLoginValues();
  ASSERT_TRUE(before.complete);
  ASSERT_TRUE(before.password);
  EXPECT_EQ(before.password->text, u"旧 password");
  EXPECT_EQ(before.password->form, StoredPasswordForm::Clear);

  LoginValuesToSave save;
  save.savePassword = true;
  save.languageIndex = 2;
  save.userName = *before.userName;
  save.password = before.password->text;
  ASSERT_TRUE(store_.SaveLoginValues(save));

  // The stored value is the system's protection of the password's UTF-16LE bytes.
  auto [type, blob] = QueryUser(L"password");
  // The password was planted as REG_SZ, so the binary type alone shows that the save replaced its
  // form.
  ASSERT_EQ(type, static_cast<DWORD>(REG_BINARY));
  DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
  DATA_BLOB out{};
  // Called without extra entropy, so it succeeds only if the store protects without any.
  ASSERT_TRUE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  // The length comes from the byte count, not from a terminator: the 10 characters are 20 bytes. A
  // null stored along with them would make the comparison fail.
  const std::wstring plain(reinterpret_cast<const wchar_t*>(out.pbData),
                           out.cbData / sizeof(wchar_t));
  // The call allocated this buffer and leaves it to the caller to free, which must wait until the
  // text has been copied.
  LocalFree(out.pbData);
  EXPECT_EQ(plain, L"旧 password");
  EXPECT_EQ(QueryUser(L"savepassword").first, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(QueryUser(L"savelang").first, static_cast<DWORD>(REG_SZ));

  const LoginValuesRead after = store_.LoadLoginValues();
  ASSERT_TRUE(after.password);
  EXPECT_EQ(after.password->text, u"旧 password");
  EXPECT_EQ(after.password->form, StoredPasswordForm::Protected);
  EXPECT_EQ(after.userName, u"bob");
  EXPECT_EQ(after.language, u"2");
}

TEST_F(SettingsStoreWin32Test, DamagedProtectedPasswordReadsAsMissing) {
  LoginValuesToSave save;
  save.savePassword = true;
  save.userName = u"bob";
  save.password = u"secret";
  ASSERT_TRUE(store_.SaveLoginValues(save));
  auto [type, blob] = QueryUser(L"password");
  ASSERT_EQ(type, static_cast<DWORD>(REG_BINARY));
  ASSERT_FALSE(blob.empty());
  // Flipping one bit keeps the type and the length, so the damage shows only when the data is
  // unprotected.
  blob.at(blob.size() - 1) ^= 0x01;
  SetUserRaw(L"password", REG_BINARY, blob);

  const LoginValuesRead read = store_.LoadLoginValues();
  EXPECT_TRUE(read.complete);
  // The password is reported as present but unreadable, with empty text, and the read goes on to
  // the other values.
  ASSERT_TRUE(read.password);
  EXPECT_EQ(read.password->text, Text());
  EXPECT_EQ(read.password->form, StoredPasswordForm::Unreadable);
  EXPECT_EQ(read.userName, u"bob");
  // save.languageIndex was not set above, and it is stored as "0".
  EXPECT_EQ(read.language, u"0");
}

TEST_F(SettingsStoreWin32Test, OptionsReadFromTheRealKeyFollowTheirDefaultsAndTypes) {
  // Nothing has been stored yet, so these are the defaults.
  const OptionsRead fresh = store_.LoadOptions();
  EXPECT_TRUE(fresh.general.complete);
  EXPECT_EQ(fresh.general.minimizeOnConnect, true);
  EXPECT_EQ(fresh.dns.CheckedOption(), u"1");

  SetUserRaw(L"stoplocalcheck", REG_DWORD, {2, 0, 0, 0});
  SetUserString(L"taskmincheck", L"0");  // the wrong type ends the block
  const GeneralOptionsRead general = store_.LoadOptions().general;
  EXPECT_FALSE(general.complete);
  // stoplocalcheck keeps the value it was given, and 2 counts as true just as 1 would. The
  // mistyped taskmincheck does not fall back to its default of true.
  EXPECT_EQ(general.stopLocalNetwork, true);
  EXPECT_FALSE(general.minimizeOnConnect);
}

TEST_F(SettingsStoreWin32Test, MachineSelectionIsKeptInThe32BitView) {
  MainSelection selection;
  selection.areaIndex = 1;
  selection.lineIndex = 4;
  selection.activePage = 1;
  selection.routeTypeIndex = 2;
  selection.gameNameInfo = u"某游戏";
  ASSERT_TRUE(store_.SaveMainSelection(selection));

  const AreaLineIndexesRead lists = store_.LoadAreaLineIndexes();
  EXPECT_EQ(lists.areaIndex, 1);
  EXPECT_EQ(lists.lineIndex, 4);
  // Neither argument equals what was saved (2 and the game name above), so the values checked
  // below must come from the registry.
  const MainSelectionRead restored = store_.LoadMainSelection(3, u"其它所有游戏");
  EXPECT_TRUE(restored.complete);
  EXPECT_EQ(restored.routeTypeIndex, 2);
  EXPECT_EQ(restored.gameNameInfo, u"某游戏");
  EXPECT_EQ(restored.activePage, 1);

  // The checks above hold on every Windows; the rest needs two views to tell apart.
  if (!HasSeparate32BitView()) GTEST_SKIP() << "32-bit Windows has one registry view";
  HKEY handle = nullptr;
  // This is where the 64-bit view shows the 32-bit view's SOFTWARE key. KEY_WOW64_64KEY keeps a
  // 32-bit test process from being redirected a second time.
  const std::wstring redirected = L"SOFTWARE\\WOW6432Node\\" + testKeys_.MachineLeaf();
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, redirected.c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &handle),
            ERROR_SUCCESS);
  if (handle != nullptr) RegCloseKey(handle);
  // The plain path must not exist in the 64-bit view, or the save went to the wrong one.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, testKeys_.MachinePath().c_str(), 0,
                          KEY_QUERY_VALUE | KEY_WOW64_64KEY, &handle),
            ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace dezor::test
