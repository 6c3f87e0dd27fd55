#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/Base64.h"
#include "core/base/ServerDecoding.h"

namespace dezor {
namespace {

// --- Test-only encoders: the server side of the two decodings. ---

Text Base64Encode(TextView bytes, bool pad) {
  static constexpr char16_t kAlphabet[] =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Text out;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    const unsigned v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
    if (pad) out.append(rest == 1 ? u"==" : u"=");
  }
  return out;
}

// Inverse of swapping the two leading k-character blocks (blocks past the end
// shortened): the swapped text starts with the shortened second block.
Text UnswapLeadingBlocks(TextView swapped, std::size_t k) {
  if (swapped.size() <= k) return Text(swapped);
  const std::size_t secondLength = std::min(k, swapped.size() - k);
  Text original(swapped.substr(secondLength, k));
  original.append(swapped.substr(0, secondLength));
  original.append(swapped.substr(secondLength + k));
  return original;
}

Text EncodeServerField(TextView plain, bool pad) {
  Text t = UnswapLeadingBlocks(Base64Encode(plain, pad), 4);
  t = UnswapLeadingBlocks(Base64Encode(t, pad), 7);
  return UnswapLeadingBlocks(Base64Encode(t, pad), 5);
}

Text EncodeServerCredential(TextView plain, bool pad) {
  Text t = UnswapLeadingBlocks(Base64Encode(plain, pad), 3);
  t = u"Dz8Pad!!" + UnswapLeadingBlocks(Base64Encode(t, pad), 6);  // 8 dropped characters
  t = UnswapLeadingBlocks(Base64Encode(t, pad), 5);
  t = UnswapLeadingBlocks(Base64Encode(t, pad), 6);
  for (int round = 0; round < 4; ++round) t = Base64Encode(t, pad);
  return t;
}

// Every prefix of a typical field, so the swaps meet texts shorter than, equal to and
// longer than their blocks in every round.
std::vector<Text> PlainTexts() {
  const Text sample = u"203.0.113.250:1723|pptp-user_9";
  std::vector<Text> texts;
  for (std::size_t length = 0; length <= sample.size(); ++length) {
    texts.push_back(sample.substr(0, length));
  }
  texts.push_back(Text(u"\u00E9\u00FF\u0001 bytes"));
  return texts;
}

TEST(ServerDecodingTest, DecodesFieldsEncodedByAnIndependentEncoder) {
  // Produced with another Base64 implementation and the swaps written out by hand.
  EXPECT_EQ(DecodeServerField(u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09"), u"203.0.113.7");
  EXPECT_EQ(DecodeServerField(u"VE9PVVk0wZQ="), u"1.2");
  EXPECT_EQ(DecodeServerCredential(
                u"VmtkNFQxWkdTalphTTJSV1lXdEthRmt5ZUU5V01WcHpWbXhhYkZKc1dsWlZiWFF3"
                u"WVRGWmQwNVZiRnBOUjFGM1ZtcEtTMUl5VGtaalJtUk9ZbXhLZVZkWGRHdFRNV1JY"
                u"Vld4V1YxWkVRVGs9"),
            u"vpnPass9");
}

TEST(ServerDecodingTest, FieldRoundTripsForEveryLengthWithAndWithoutPadding) {
  for (bool pad : {false, true}) {
    for (const Text& plain : PlainTexts()) {
      const Text encoded = EncodeServerField(plain, pad);
      EXPECT_EQ(DecodeServerField(encoded), plain)
          << "pad " << pad << ", encoded " << TextToUtf8(encoded);
    }
  }
}

TEST(ServerDecodingTest, CredentialRoundTripsForEveryLengthWithAndWithoutPadding) {
  for (bool pad : {false, true}) {
    for (const Text& plain : PlainTexts()) {
      const Text encoded = EncodeServerCredential(plain, pad);
      EXPECT_EQ(DecodeServerCredential(encoded), plain)
          << "pad " << pad << ", plain " << TextToUtf8(plain);
    }
  }
}

TEST(ServerDecodingTest, ShortFieldsAreDecodedWithoutSwapping) {
  // Under 5 characters the first round has nothing to swap: "WVZF" -> "YVE" -> "aQ" -> "i".
  EXPECT_EQ(DecodeServerField(u"WVZF"), u"i");
  EXPECT_EQ(DecodeServerField(u"YQ"), u"");  // "a" is a one-character tail: ignored
}

TEST(ServerDecodingTest, ShortOrBrokenInputGivesShortOutputWithoutFailing) {
  const Text inputs[] = {u"", u"=", u"A", u"AB==", u"****", u"中文", u"!@#$%^&*()_+"};
  for (const Text& input : inputs) {
    EXPECT_LE(DecodeServerField(input).size(), input.size()) << TextToUtf8(input);
    EXPECT_LE(DecodeServerCredential(input).size(), input.size()) << TextToUtf8(input);
  }
  EXPECT_EQ(DecodeServerField(u""), u"");
  EXPECT_EQ(DecodeServerCredential(u""), u"");
}

}  // namespace
}  // namespace dezor
