// The simulated data protection stands in for the system's per-user
// protection: only the same user gets the data back, and damage is detected.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/SimDataProtection.h"

namespace dezor::sim {
namespace {

// A fresh object with the same user name can unprotect the blob, so the name decides and not the
// instance. Empty data also gives a blob, and comes back as an empty value rather than as a
// failure.
TEST(SimDataProtectionTest, SameUserGetsTheDataBackOtherUsersDoNot) {
  SimDataProtection alice("alice");
  for (const RegistryBinary& plain : {RegistryBinary{}, RegistryBinary{'p', 0, 'w', 0}}) {
    const std::optional<RegistryBinary> blob = alice.Protect(plain);
    ASSERT_TRUE(blob);
    EXPECT_EQ(SimDataProtection("alice").Unprotect(*blob), plain);
    EXPECT_FALSE(SimDataProtection("bob").Unprotect(*blob));
  }
}

TEST(SimDataProtectionTest, BlobHidesTheDataAndEveryDamageIsDetected) {
  SimDataProtection protection("alice");
  const RegistryBinary plain = {'s', 0, 'e', 0, 'c', 0, 'r', 0, 'e', 0, 't', 0};
  const RegistryBinary blob = *protection.Protect(plain);
  EXPECT_EQ(std::search(blob.begin(), blob.end(), plain.begin(), plain.end()), blob.end());

  // Flips one bit in each byte in turn, so no part of the blob may go unchecked.
  for (std::size_t i = 0; i < blob.size(); ++i) {
    RegistryBinary damaged = blob;
    damaged[i] ^= 0x01;
    EXPECT_FALSE(protection.Unprotect(damaged)) << "byte " << i;
  }
  // Tries each shorter length from 0 upwards, which includes an empty blob.
  for (std::size_t size = 0; size < blob.size(); ++size) {
    EXPECT_FALSE(protection.Unprotect(RegistryBinary(blob.begin(), blob.begin() + size)))
        << "truncated to " << size;
  }
}

TEST(SimDataProtectionTest, ProtectionCanBeMadeToFail) {
  SimDataProtection protection;
  protection.FailProtect();
  EXPECT_FALSE(protection.Protect({1, 2, 3}));
  // A call that fails is counted too.
  EXPECT_EQ(protection.ProtectCalls(), 1);
}

}  // namespace
}  // namespace dezor::sim
