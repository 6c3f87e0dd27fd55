// The server's encoders against the client's own decoders, and the shared
// profile derivations against digests computed independently.
#include <gtest/gtest.h>

#include <string>

#include "core/base/Base64.h"
#include "core/base/ServerDecoding.h"
#include "core/base/Text.h"
#include "core/settings/ServiceProfile.h"
#include "refserver/ServerEncoding.h"

namespace dezor::refserver {
namespace {

// Lengths around every block size of the swaps (3 to 7, and twice that).
const char* const kPlainTexts[] = {
    "",
    "a",
    "ab",
    "abc",
    "abcd",
    "12345",
    "127.0.0.1",
    "127.0.0.11",
    "192.0.2.1",
    "nohost.dezor.invalid",
    "vpn-gateway-07.example.net",
    "p@ss w:rd|,=",
    "0123456789abcdefghij",
    "a-very-long-host-name.with.many.labels.dezor.example.com",
};

TEST(ServerEncoding, Base64MatchesTheStandardVectors) {
  const struct {
    const char* plain;
    const char* padded;
    const char* bare;
  } cases[] = {{"", "", ""},
               {"f", "Zg==", "Zg"},
               {"fo", "Zm8=", "Zm8"},
               {"foo", "Zm9v", "Zm9v"},
               {"foob", "Zm9vYg==", "Zm9vYg"},
               {"fooba", "Zm9vYmE=", "Zm9vYmE"},
               {"\xFF\xFE\x01", "//4B", "//4B"}};
  // One or two bytes left over after the groups of three give two or one "=" signs, or none in the
  // bare form: "f" is "Zg==" or "Zg". The row with bytes above 0x7F checks that they are not
  // treated as negative numbers; FF FE 01 splits into 63, 63, 56, 1, which is "//4B".
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain, true), c.padded);
    EXPECT_EQ(Base64Encode(c.plain, false), c.bare);
  }
}

TEST(ServerEncoding, TheClientsDecodersInvertTheEncoders) {
  for (const char* plain : kPlainTexts) {
    // Names the plain text in a failure message, since the encoded values alone would not show
    // which row failed.
    SCOPED_TRACE(plain);
    const Text expected = Utf8ToText(plain);
    // The encoders return byte strings while the client's decoders take Text, so each result is
    // converted on the way. Both sides must change together: a new step in an encoder needs its
    // reverse in the matching decoder.
    EXPECT_EQ(DecodeServerField(Utf8ToText(EncodeServerField(plain))), expected);
    EXPECT_EQ(DecodeServerCredential(Utf8ToText(EncodeServerCredential(plain))), expected);
    // EncodeTwice has no decoder of its own here; two plain Base64 decodings must undo it.
    EXPECT_EQ(Base64DecodeText(Base64DecodeText(Utf8ToText(EncodeTwice(plain)))), expected);
  }
}

TEST(ServerEncoding, EncodedFieldsHideThePlainText) {
  const std::string field = EncodeServerField("127.0.0.11");
  EXPECT_EQ(field.find("127"), std::string::npos);
  // The field must differ from three nested Base64 passes, so leaving out the reordering of
  // characters would be noticed even though the plain text would still be hidden.
  EXPECT_NE(field, Base64Encode(Base64Encode(Base64Encode("127.0.0.11", false), false), false));
  // Two hosts that differ in their last character must not give the same field.
  EXPECT_NE(EncodeServerField("127.0.0.11"), EncodeServerField("127.0.0.12"));
}

TEST(ServiceProfile, DerivationsMatchIndependentlyComputedDigests) {
  const ServiceProfile profile;
  const struct {
    const char16_t* user;
    const char16_t* password;
    const char16_t* userDigest;
    const char16_t* passwordDigest;
    const char16_t* checkA;
    const char16_t* checkB;
    const char16_t* checkCode;
    const char16_t* token;
  } cases[] = {
      {u"demo", u"demo123", u"11f7b4a920ef5f7a3dab844b6f1913b4",
       u"e1d673cc57893a4a1b6047f3c6196f65", u"d132228af925d8640417a3495a696909",
       u"d89be9640d7c09a9cdbfb7f30a8f587c", u"3401abe964d29abe174dc804f4a6a348", u"3bbed32f"},
      {u"用户", u"密码123", u"76838e8f3f9002d146d89ac66e0171d0",
       u"2dce25a2f1d7efee1fbf6ac121ae740e", u"1ea87d68d70c0e4578aae643c1edc100",
       u"d34244ea84514bdb7fe90b09eb686520", u"a0d352529f32e0934096f19d6fdaeb96", u"a339c358"},
  };
  // The values build on each other: the user and password digests go into the check digests, and
  // those into the check code. One wrong early step therefore makes the later lines fail too, so
  // look at the first failure. The second row holds Chinese text, which also fixes how characters
  // become bytes before hashing.
  for (const auto& c : cases) {
    const Text userDigest = UserDigestFor(profile, c.user);
    const Text passwordDigest = PasswordDigestFor(profile, c.password);
    EXPECT_EQ(userDigest, c.userDigest);
    EXPECT_EQ(passwordDigest, c.passwordDigest);
    const CheckDigests digests = CheckDigestsFor(profile, userDigest, passwordDigest);
    EXPECT_EQ(digests.A, c.checkA);
    EXPECT_EQ(digests.B, c.checkB);
    EXPECT_EQ(CheckCodeFor(profile, digests), c.checkCode);
    // The token comes straight from the user name and password, without the profile, and has 8 hex
    // digits where the digests have 32.
    EXPECT_EQ(ListViewTokenFor(c.user, c.password), c.token);
  }
  EXPECT_EQ(HostAndPort(u"127.0.0.1", 7000), u"127.0.0.1:7000");
}

TEST(ServiceProfile, FixedRepliesHaveTheirRequiredShape) {
  const ServiceProfile profile;
  // An empty text passes this test because the loop finds nothing to reject, so each use below
  // also checks the length.
  const auto all = [](const Text& text, auto allowed) {
    for (const char16_t c : text) {
      if (!allowed(c)) return false;
    }
    return true;
  };
  // Capital letters are refused: "a3" passes and "A3" does not.
  const auto hex = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); };
  const auto alnum = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
  };
  const auto lower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  EXPECT_TRUE(profile.UseAccountReply.size() == 32 && all(profile.UseAccountReply, alnum));
  // Pointers let one loop check the three texts in place, without copying them.
  for (const Text* hex32 : {&profile.IssuedCredentialSeparator, &profile.AccountNameSeparator,
                            &profile.OnlineLimitReply}) {
    EXPECT_TRUE(hex32->size() == 32 && all(*hex32, hex));
  }
  // If the two separators were equal, a reply holding one could not be told from a reply holding
  // the other.
  EXPECT_NE(profile.IssuedCredentialSeparator, profile.AccountNameSeparator);
  // The salts are checked for length and character set only. A changed salt of the same shape
  // passes here, but the fixed digests in the test above would catch it where they depend on it.
  EXPECT_TRUE(profile.UserDigestSalt.size() == 4 && all(profile.UserDigestSalt, lower));
  EXPECT_TRUE(profile.PasswordDigestSalt.size() == 5 && all(profile.PasswordDigestSalt, lower));
  EXPECT_TRUE(profile.CheckDigestSaltA.size() == 7 && all(profile.CheckDigestSaltA, lower));
  EXPECT_TRUE(profile.CheckDigestSaltB.size() == 7 && all(profile.CheckDigestSaltB, lower));
  EXPECT_TRUE(profile.CheckCodeSalt.size() == 3 && all(profile.CheckCodeSalt, digit));
}

}  // namespace
}  // namespace dezor::refserver
