// The login values of the user key: remembered login, stored password forms and
// the language, as read by the login window and written after a login.
#include <algorithm>
#include <functional>

#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

// Low byte first, as the password is laid out before it is protected: 'p' (0x0070) becomes 70 00,
// and U+5BC6 becomes C6 5B. Tests use it to make plain data for blobs and to search stored bytes
// for readable text.
RegistryBinary Utf16Le(TextView text) {
  RegistryBinary bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// An empty needle is found in any haystack that is not empty, so callers must pass real text for
// the result to mean something.
bool Contains(const RegistryBinary& haystack, const RegistryBinary& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

// An empty optional and an empty value are different results here. User name and password are not
// loaded at all, while the missing language is read as an empty text and the missing switch as
// false.
TEST_F(SettingsStoreTest, FreshInstallationRemembersNoLoginAndStartsInSimplifiedChinese) {
  const LoginValuesRead read = store_.LoadLoginValues();
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.savePassword, false);
  EXPECT_FALSE(read.userName);
  EXPECT_FALSE(read.password);
  EXPECT_EQ(read.language, Text());  // no stored index: the language box keeps index 0
  EXPECT_TRUE(registry_.HasKey(keys_.user)) << "the key is created when missing";
}

TEST_F(SettingsStoreTest, RememberedLoginIsWrittenWithTheirTypesAndReadBack) {
  LoginValuesToSave save;
  save.savePassword = true;
  save.saveAutoDial = true;
  save.languageIndex = 2;
  // Blanks at both ends and a Chinese character, to show that the name is neither trimmed nor
  // narrowed on its way to the registry and back.
  save.userName = u" 用户a ";
  save.password = u"pa55 密码";
  ASSERT_TRUE(store_.SaveLoginValues(save));

  // Switches are stored as integers, the language index and the name as text, and the password as
  // binary. Comparing with Flag and Str fails on a wrong type even if the value looks right.
  EXPECT_EQ(User(setting::kSavePassword), Flag(1));
  EXPECT_EQ(User(setting::kSaveAutoDial), Flag(1));
  EXPECT_EQ(User(setting::kSaveLang), Str(u"2"));
  EXPECT_EQ(User(setting::kUserName), Str(u" 用户a "));
  const auto stored = User(setting::kPassword);
  ASSERT_TRUE(stored && std::holds_alternative<RegistryBinary>(*stored));
  // Searches for the UTF-16 bytes of the first four characters, 70 00 61 00 35 00 35 00, so a blob
  // that merely wraps the plain text fails as well.
  EXPECT_FALSE(Contains(std::get<RegistryBinary>(*stored), Utf16Le(u"pa55")))
      << "the password must not be stored in the clear";

  const LoginValuesRead read = store_.LoadLoginValues();
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.savePassword, true);
  EXPECT_EQ(read.userName, u" 用户a ");
  ASSERT_TRUE(read.password);
  EXPECT_EQ(read.password->text, u"pa55 密码");
  EXPECT_EQ(read.password->form, StoredPasswordForm::Protected);
  EXPECT_EQ(read.language, u"2");
}

// Switching remembering off changes the switch but doesn't delete the old name and password. They
// stay in the registry, and loading leaves them out because the switch is 0.
TEST_F(SettingsStoreTest, LoginWithoutRememberingKeepsButDoesNotLoadThePreviousLogin) {
  SetUser(setting::kSavePassword, Flag(1));
  SetUser(setting::kUserName, Str(u"bob"));
  SetUser(setting::kPassword, Str(u"old"));

  LoginValuesToSave save;
  save.savePassword = false;
  save.languageIndex = 1;
  save.userName = u"carol";
  save.password = u"new";
  ASSERT_TRUE(store_.SaveLoginValues(save));

  EXPECT_EQ(User(setting::kSavePassword), Flag(0));
  EXPECT_EQ(User(setting::kSaveAutoDial), Flag(0));
  EXPECT_EQ(User(setting::kUserName), Str(u"bob"));
  EXPECT_EQ(User(setting::kPassword), Str(u"old"));
  // The password isn't even handed to data protection when it won't be stored.
  EXPECT_EQ(protection_.ProtectCalls(), 0);

  const LoginValuesRead read = store_.LoadLoginValues();
  EXPECT_EQ(read.savePassword, false);
  EXPECT_FALSE(read.userName);
  EXPECT_FALSE(read.password);
  // The language is written and read whether or not the login is remembered.
  EXPECT_EQ(read.language, u"1");
}

// A password stored as text is taken as it stands and marked Clear; one stored as binary is
// unprotected first. The value's type is what tells the forms apart, so the next save turns text
// into binary under the same name.
TEST_F(SettingsStoreTest,
       PlainPasswordOfAnEarlierVersionIsReadAndReplacedAtTheNextRememberingLogin) {
  SetUser(setting::kSavePassword, Flag(1));
  SetUser(setting::kUserName, Str(u"bob"));
  SetUser(setting::kPassword, Str(u"clear-text"));

  const LoginValuesRead before = store_.LoadLoginValues();
  ASSERT_TRUE(before.password);
  EXPECT_EQ(before.password->text, u"clear-text");
  EXPECT_EQ(before.password->form, StoredPasswordForm::Clear);
  EXPECT_TRUE(before.complete);

  LoginValuesToSave save;
  save.savePassword = true;
  // The name is present because the switch was stored as 1; without it this would dereference an
  // empty optional.
  save.userName = *before.userName;
  save.password = before.password->text;
  ASSERT_TRUE(store_.SaveLoginValues(save));

  const auto stored = User(setting::kPassword);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(std::holds_alternative<RegistryBinary>(*stored));
  const LoginValuesRead after = store_.LoadLoginValues();
  ASSERT_TRUE(after.password);
  EXPECT_EQ(after.password->text, u"clear-text");
  EXPECT_EQ(after.password->form, StoredPasswordForm::Protected);
}

TEST_F(SettingsStoreTest, PasswordThatCannotBeUnprotectedReadsAsMissingAndTheStepGoesOn) {
  RegistryBinary damaged = *protection_.Protect(Utf16Le(u"secret"));
  // Flips one bit in the middle of the blob and keeps its length, so the damage can't be noticed
  // by size.
  damaged[damaged.size() / 2] ^= 0x40;
  sim::SimDataProtection otherUser("mallory");
  struct Case {
    const char* what;
    RegistryBinary blob;
  };
  // The first three can't be unprotected. The last one can, but gives the three bytes 61 00 62:
  // one full UTF-16 unit and half of another, which is no valid text.
  const Case cases[] = {
      {"damaged blob", damaged},
      {"blob of another user", *otherUser.Protect(Utf16Le(u"secret"))},
      {"empty binary", {}},
      {"odd-length plain data", *protection_.Protect({'a', 0, 'b'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUser(setting::kSavePassword, Flag(1));
    SetUser(setting::kUserName, Str(u"bob"));
    SetUser(setting::kPassword, c.blob);
    SetUser(setting::kSaveLang, Str(u"2"));
    // Each case expects a password that is present but empty and marked Unreadable. The reading
    // stays complete and goes on to the language, unlike a value of the wrong registry type, which
    // ends it.
    const LoginValuesRead read = store_.LoadLoginValues();
    ASSERT_TRUE(read.password);
    EXPECT_EQ(read.password->text, Text());
    EXPECT_EQ(read.password->form, StoredPasswordForm::Unreadable);
    EXPECT_EQ(read.userName, u"bob");
    EXPECT_EQ(read.language, u"2");
    EXPECT_TRUE(read.complete);
  }
}

// A failed protection has to fail the whole save rather than fall back to storing text. The old
// password stays in place, while the new user name has already been written.
TEST_F(SettingsStoreTest, PasswordIsNeverWrittenInTheClearWhenProtectionFails) {
  SetUser(setting::kPassword, Str(u"old"));
  protection_.FailProtect();
  LoginValuesToSave save;
  save.savePassword = true;
  save.userName = u"bob";
  save.password = u"new-secret";
  EXPECT_FALSE(store_.SaveLoginValues(save));
  EXPECT_EQ(User(setting::kUserName), Str(u"bob"));  // written before the password
  EXPECT_EQ(User(setting::kPassword), Str(u"old"));
}

// A failure inside the login window's reading keeps what was read before it and
// reads nothing after it.
TEST_F(SettingsStoreTest, LoginValueOfTheWrongTypeEndsTheReadingAtThatValue) {
  struct Case {
    const char* what;
    std::function<void(SettingsStoreTest&)> arrange;
    std::optional<bool> savePassword;
    std::optional<Text> userName;
    bool passwordRead;
    std::optional<Text> language;
  };
  // The rows follow the reading order: switch, user name, password, language. Each one spoils a
  // single value, and the expected results are filled up to that value and empty from there on.
  // For the user name as an integer, the switch is read as true and nothing after it. The language
  // accepts neither binary nor other types.
  const Case cases[] = {
      {"savepassword as a string", [](auto& t) { t.SetUser(setting::kSavePassword, Str(u"1")); },
       std::nullopt, std::nullopt, false, std::nullopt},
      {"username as an integer", [](auto& t) { t.SetUser(setting::kUserName, Flag(7)); }, true,
       std::nullopt, false, std::nullopt},
      {"password as an integer", [](auto& t) { t.SetUser(setting::kPassword, Flag(7)); }, true,
       u"bob", false, std::nullopt},
      {"password of an unknown type",
       [](auto& t) { t.SetUser(setting::kPassword, sim::OtherTypeValue{7}); }, true, u"bob", false,
       std::nullopt},
      {"savelang as binary", [](auto& t) { t.SetUser(setting::kSaveLang, RegistryBinary{1}); },
       true, u"bob", true, std::nullopt},
      {"savelang as a multi-string",
       [](auto& t) { t.SetUser(setting::kSaveLang, sim::OtherTypeValue{7}); }, true, u"bob", true,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from four good values, so the value spoiled by arrange is the sole
    // difference and nothing remains from the previous row.
    registry_.Clear();
    SetUser(setting::kSavePassword, Flag(1));
    SetUser(setting::kUserName, Str(u"bob"));
    SetUser(setting::kPassword, Str(u"pw"));
    SetUser(setting::kSaveLang, Str(u"1"));
    c.arrange(*this);

    const LoginValuesRead read = store_.LoadLoginValues();
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.savePassword, c.savePassword);
    EXPECT_EQ(read.userName, c.userName);
    // Just the presence is compared; the text "pw" is the same in every row that gets this far.
    EXPECT_EQ(read.password.has_value(), c.passwordRead);
    EXPECT_EQ(read.language, c.language);
  }
}

TEST_F(SettingsStoreTest, UserKeyThatCannotBeOpenedReadsNothingAndWritesNothing) {
  // Written before access is denied, so there is a value that could be read if the denial were
  // ignored.
  SetUser(setting::kSaveLang, Str(u"2"));
  registry_.DenyAccess(keys_.user);

  const LoginValuesRead read = store_.LoadLoginValues();
  EXPECT_FALSE(read.complete);
  EXPECT_FALSE(read.savePassword);
  EXPECT_FALSE(read.language);

  LoginValuesToSave save;
  save.savePassword = true;
  save.userName = u"bob";
  save.password = u"pw";
  EXPECT_FALSE(store_.SaveLoginValues(save));
  // The one value is the language set above, so the refused save has added nothing.
  EXPECT_EQ(registry_.ValueCount(keys_.user), 1u);
}

// The writes go in a fixed order and stop at the first failure: the switch is stored, automatic
// dialing fails, and language, name and password are never reached. What was written before the
// failure is not taken back, so a failed save can leave the new switch next to old values.
TEST_F(SettingsStoreTest, FailedLoginWriteSkipsTheRestOfTheWrites) {
  registry_.FailWrites(keys_.user, setting::kSaveAutoDial);
  LoginValuesToSave save;
  save.savePassword = true;
  save.languageIndex = 2;
  save.userName = u"bob";
  save.password = u"pw";
  EXPECT_FALSE(store_.SaveLoginValues(save));
  EXPECT_EQ(User(setting::kSavePassword), Flag(1));
  EXPECT_FALSE(User(setting::kSaveLang));
  EXPECT_FALSE(User(setting::kUserName));
  EXPECT_FALSE(User(setting::kPassword));
}

}  // namespace
}  // namespace dezor
