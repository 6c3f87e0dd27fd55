// The simulated registry behaves as the Windows registry does where the client
// relies on it: views, letter case, value types and refused access.
#include <gtest/gtest.h>

#include "platform/sim/SimRegistry.h"

namespace dezor::sim {
namespace {

// Defaults to the native view, so a test names the view only where redirection matters.
RegistryKey Key(RegistryRoot root, Text path, RegistryView view = RegistryView::Native) {
  return {root, std::move(path), view};
}

TEST(SimRegistryTest, ThirtyTwoBitViewOfMachineSoftwareIsRedirectedAsOn64BitWindows) {
  SimRegistry registry;
  // The key is written through the 32-bit view and read back through the native one, which shows
  // where the data really landed.
  const RegistryKey wow = Key(RegistryRoot::LocalMachine, u"SOFTWARE\\Vendor", RegistryView::Wow32);
  ASSERT_TRUE(registry.CreateKey(wow));
  ASSERT_TRUE(registry.WriteValue(wow, u"v", Text(u"32")));

  const RegistryRead redirected =
      registry.ReadValue(Key(RegistryRoot::LocalMachine, u"Software\\Wow6432Node\\vendor"), u"V");
  ASSERT_TRUE(redirected.keyOpened);
  EXPECT_EQ(redirected.value, RegistryValue(Text(u"32")));
  // The native path must stay absent. Without the redirection the key would turn up here.
  EXPECT_FALSE(registry.KeyExists(Key(RegistryRoot::LocalMachine, u"SOFTWARE\\Vendor")));

  // The user root is the same in both views.
  const RegistryKey userWow =
      Key(RegistryRoot::CurrentUser, u"Software\\Vendor", RegistryView::Wow32);
  ASSERT_TRUE(registry.CreateKey(userWow));
  EXPECT_TRUE(registry.KeyExists(Key(RegistryRoot::CurrentUser, u"Software\\Vendor")));
}

TEST(SimRegistryTest, KeysAndValuesIgnoreLetterCaseAndKeepTheirTypes) {
  SimRegistry registry;
  const RegistryKey key = Key(RegistryRoot::CurrentUser, u"Software\\A\\B");
  // Writing a value does not create its key, so this has to run before CreateKey.
  EXPECT_FALSE(registry.WriteValue(key, u"x", Text(u"no key yet")));
  ASSERT_TRUE(registry.CreateKey(key));
  // Creating Software\A\B also creates the missing parent Software\A.
  EXPECT_TRUE(registry.KeyExists(Key(RegistryRoot::CurrentUser, u"Software\\A")));
  ASSERT_TRUE(registry.WriteValue(key, u"Text", Text(u"t")));
  ASSERT_TRUE(registry.WriteValue(key, u"Flag", std::uint32_t{5}));
  ASSERT_TRUE(registry.WriteValue(key, u"Blob", RegistryBinary{1, 2}));
  ASSERT_TRUE(registry.WriteValue(key, u"FLAG", std::uint32_t{6}));  // the same value

  const RegistryKey other = Key(RegistryRoot::CurrentUser, u"SOFTWARE\\a\\b");
  EXPECT_EQ(registry.ReadValue(other, u"text").value, RegistryValue(Text(u"t")));
  EXPECT_EQ(registry.ReadValue(other, u"flag").value, RegistryValue(std::uint32_t{6}));
  EXPECT_EQ(registry.ReadValue(other, u"BLOB").value, RegistryValue(RegistryBinary{1, 2}));
  // Four writes leave three values, because FLAG replaced Flag and turned its 5 into 6.
  EXPECT_EQ(registry.ValueCount(other), 3u);

  // keyOpened tells a missing value from a missing key: here the key opens and only the value is
  // absent.
  const RegistryRead missing = registry.ReadValue(other, u"none");
  EXPECT_TRUE(missing.keyOpened);
  EXPECT_FALSE(missing.value);

  // Set plants a value of a type the reader does not handle. The read has to flag it as
  // unsupported and hand back no value, so a caller can tell it from a missing one.
  registry.Set(key, u"multi", OtherTypeValue{7});
  const RegistryRead unsupported = registry.ReadValue(key, u"multi");
  EXPECT_TRUE(unsupported.unsupportedType);
  EXPECT_FALSE(unsupported.value);

  // The first delete finds the value despite the different case; the second has nothing left to
  // remove and says so.
  EXPECT_TRUE(registry.DeleteValue(other, u"TEXT"));
  EXPECT_FALSE(registry.DeleteValue(other, u"TEXT"));
  EXPECT_FALSE(registry.ReadValue(key, u"Text").value);
}

TEST(SimRegistryTest, MalformedPathsAreRefused) {
  SimRegistry registry;
  // A doubled, a leading and a trailing separator each leave an empty path component. Both
  // creating and reading must refuse it, not tidy it up.
  for (const Text path : {u"Software\\\\A", u"\\Software", u"Software\\"}) {
    SCOPED_TRACE(TextToUtf8(path));
    EXPECT_FALSE(registry.CreateKey(Key(RegistryRoot::CurrentUser, path)));
    EXPECT_FALSE(registry.ReadValue(Key(RegistryRoot::CurrentUser, path), u"v").keyOpened);
  }
}

TEST(SimRegistryTest, DeniedKeysAndFailingWritesAreRefusedLikeWindows) {
  SimRegistry registry;
  const RegistryKey parent = Key(RegistryRoot::LocalMachine, u"SOFTWARE\\Locked");
  const RegistryKey child = Key(RegistryRoot::LocalMachine, u"SOFTWARE\\Locked\\Child");
  // Stored before access is denied, so that there is a value for the refused write to leave
  // unchanged.
  registry.Set(child, u"v", Text(u"kept"));
  // Denying the parent alone is enough to block every call below on the child.
  registry.DenyAccess(parent);
  EXPECT_FALSE(registry.KeyExists(child));
  EXPECT_FALSE(registry.CreateKey(child));
  EXPECT_FALSE(registry.ReadValue(child, u"v").keyOpened);
  EXPECT_FALSE(registry.WriteValue(child, u"v", Text(u"changed")));
  // Get still sees the stored value behind the denial, which proves the refused write changed
  // nothing.
  EXPECT_EQ(registry.Get(child, u"v"), SimValue(Text(u"kept")));

  const RegistryKey open = Key(RegistryRoot::CurrentUser, u"Software\\Open");
  ASSERT_TRUE(registry.CreateKey(open));
  // A failure set for one name matches without regard to case, so "bad" is refused while "good"
  // can still be written.
  registry.FailWrites(open, u"Bad");
  EXPECT_FALSE(registry.WriteValue(open, u"bad", Text(u"x")));
  EXPECT_TRUE(registry.WriteValue(open, u"good", Text(u"x")));
  // With no value name the failure reaches "good" as well, which accepted a write just before.
  registry.FailWrites(open);
  EXPECT_FALSE(registry.WriteValue(open, u"good", Text(u"y")));
  EXPECT_EQ(registry.Get(open, u"good"), SimValue(Text(u"x")));
}

}  // namespace
}  // namespace dezor::sim
