// The system's per-user data protection through the adapter.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/Win32DataProtection.h"

namespace dezor::test {
namespace {

RegistryBinary Flipped(RegistryBinary bytes, std::size_t index, std::uint8_t mask) {
  bytes.at(index) ^= mask;
  return bytes;
}

const RegistryBinary kPlain = {'s', 0, 'e', 0, 'c', 0, 'r', 0, 'e', 0, 't', 0, 0x06, 0x5B};

TEST(Win32DataProtectionTest, ProtectedDataHidesThePlainBytesAndComesBack) {
  win32::Win32DataProtection protection;
  for (const RegistryBinary& plain : {kPlain, RegistryBinary{}}) {
    SCOPED_TRACE(plain.size());
    const std::optional<RegistryBinary> blob = protection.Protect(plain);
    ASSERT_TRUE(blob);
    EXPECT_GT(blob->size(), plain.size());
    if (!plain.empty()) {
      EXPECT_EQ(std::search(blob->begin(), blob->end(), plain.begin(), plain.end()), blob->end());
    }
    EXPECT_EQ(win32::Win32DataProtection().Unprotect(*blob), plain);
  }
}

TEST(Win32DataProtectionTest, DamagedOrForeignBlobsCannotBeUnprotected) {
  win32::Win32DataProtection protection;
  const RegistryBinary blob = *protection.Protect(kPlain);
  ASSERT_GT(blob.size(), kPlain.size());
  // The tail of a blob holds the encrypted data and the signature, which every
  // implementation checks (Wine does not check the header fields before them).
  ASSERT_GT(blob.size(), 30u);
  const RegistryBinary cases[] = {
      Flipped(blob, blob.size() - 1, 0x01),
      Flipped(blob, blob.size() - 30, 0x80),
      RegistryBinary(blob.begin(), blob.begin() + (blob.size() - 1)),
      RegistryBinary{},
      kPlain,
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(protection.Unprotect(cases[i]));
  }
}

}  // namespace
}  // namespace dezor::test
