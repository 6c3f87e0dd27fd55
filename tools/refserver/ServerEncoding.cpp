#include "refserver/ServerEncoding.h"

namespace dezor::refserver {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Dropped by the client after its third swap-and-decode round of a credential.
constexpr std::string_view kCredentialFiller = "dz21:fil";

// The client's swap: characters k+1..2k, then 1..k, then the rest; blocks that
// reach past the end are shortened. Undone here: for a text of 2k characters
// or more the swap is its own inverse, a text of k or fewer stays as it is, and
// in between the swap was a rotation by k, undone by rotating back.
std::string UnswapLeadingBlocks(std::string_view text, std::size_t k) {
  const std::size_t n = text.size();
  std::string out;
  out.reserve(n);
  if (n <= k) {
    out.append(text);
  } else if (n >= 2 * k) {
    out.append(text.substr(k, k)).append(text.substr(0, k)).append(text.substr(2 * k));
  } else {
    out.append(text.substr(n - k)).append(text.substr(0, n - k));
  }
  return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes, bool pad) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    const auto c = static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(kAlphabet[a >> 2]);
    out.push_back(kAlphabet[((a & 3) << 4) | (b >> 4)]);
    out.push_back(kAlphabet[((b & 15) << 2) | (c >> 6)]);
    out.push_back(kAlphabet[c & 63]);
  }
  const std::size_t tail = bytes.size() - i;
  if (tail == 1) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    out.push_back(kAlphabet[a >> 2]);
    out.push_back(kAlphabet[(a & 3) << 4]);
    if (pad) out.append("==");
  } else if (tail == 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(kAlphabet[a >> 2]);
    out.push_back(kAlphabet[((a & 3) << 4) | (b >> 4)]);
    out.push_back(kAlphabet[(b & 15) << 2]);
    if (pad) out.push_back('=');
  }
  return out;
}

std::string EncodeServerField(std::string_view address) {
  // Padding is left out because the swaps of short texts could move an "="
  // away from the end, where the client's decoder would no longer drop it.
  const std::string third = UnswapLeadingBlocks(Base64Encode(address, false), 4);
  const std::string second = UnswapLeadingBlocks(Base64Encode(third, false), 7);
  return UnswapLeadingBlocks(Base64Encode(second, false), 5);
}

std::string EncodeServerCredential(std::string_view password) {
  const std::string fifth = UnswapLeadingBlocks(Base64Encode(password, false), 3);
  const std::string fourth =
      std::string(kCredentialFiller) + UnswapLeadingBlocks(Base64Encode(fifth, false), 6);
  const std::string third = UnswapLeadingBlocks(Base64Encode(fourth, false), 5);
  std::string text = UnswapLeadingBlocks(Base64Encode(third, false), 6);
  for (int round = 0; round < 4; ++round) text = Base64Encode(text, false);
  return text;
}

std::string EncodeTwice(std::string_view userName) { return Base64Encode(Base64Encode(userName)); }

}  // namespace dezor::refserver
