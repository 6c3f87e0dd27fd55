/*
 * Protect builds a blob bound to userName_, and Unprotect takes it apart again, returning nothing
 * at the first mismatch. The checksum covers the scrambled bytes, so Protect computes it last and
 * Unprotect compares it before relying on the name length or owner.
 */
#include "platform/sim/SimDataProtection.h"

#include <algorithm>
#include <utility>

namespace dezor::sim {

namespace {

// Blob layout: magic, user-name length (1 byte), user name, scrambled data, and
// an FNV-1a 64 checksum of everything before it. FNV-1a changes with every
// single changed byte, so any damage of that kind is found.
constexpr std::uint8_t kMagic[] = {'S', 'D', 'P', '1'};
constexpr std::size_t kChecksumSize = 8;

// Overflow in the multiplication wraps modulo 2^64, as the hash expects. Scramble takes its seed
// from here as well, so a change alters both the checksum and the stream.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Scrambling is its own inverse: XOR with a stream seeded by the user name.
void Scramble(RegistryBinary& data, std::size_t from, const std::string& userName) {
  // The OR keeps the seed from being zero; a zero state would stay zero through the shifts and
  // leave the data unscrambled.
  std::uint64_t state =
      Fnv1a(reinterpret_cast<const std::uint8_t*>(userName.data()), userName.size()) | 1;
  // The stream starts at `from`, not at the blob's beginning, so Protect scrambling in place and
  // Unprotect working on the extracted data at 0 use the same bytes.
  for (std::size_t i = from; i < data.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    data[i] ^= static_cast<std::uint8_t>(state);
  }
}

}  // namespace

SimDataProtection::SimDataProtection(std::string userName) : userName_(std::move(userName)) {
  // The blob stores the name's length in one byte, so names equal in their first 255 bytes count
  // as the same user.
  if (userName_.size() > 255) userName_.resize(255);
}

std::optional<RegistryBinary> SimDataProtection::Protect(const RegistryBinary& plain) {
  ++protectCalls_;
  if (failProtect_) return std::nullopt;
  RegistryBinary blob(std::begin(kMagic), std::end(kMagic));
  blob.push_back(static_cast<std::uint8_t>(userName_.size()));
  blob.insert(blob.end(), userName_.begin(), userName_.end());
  const std::size_t dataStart = blob.size();
  blob.insert(blob.end(), plain.begin(), plain.end());
  Scramble(blob, dataStart, userName_);
  const std::uint64_t checksum = Fnv1a(blob.data(), blob.size());
  for (std::size_t i = 0; i < kChecksumSize; ++i) {
    // Lowest byte first: a checksum ending in 0x0102 starts with 02, 01. Unprotect must read in
    // the same order.
    blob.push_back(static_cast<std::uint8_t>(checksum >> (8 * i)));
  }
  return blob;
}

std::optional<RegistryBinary> SimDataProtection::Unprotect(const RegistryBinary& blob) {
  const std::size_t header = sizeof(kMagic) + 1;
  // At least 4 + 1 + 8 = 13 bytes are needed; this keeps the subtraction for bodySize from
  // wrapping and the magic comparison inside the blob.
  if (blob.size() < header + kChecksumSize) return std::nullopt;
  if (!std::equal(std::begin(kMagic), std::end(kMagic), blob.begin())) return std::nullopt;
  const std::size_t bodySize = blob.size() - kChecksumSize;
  std::uint64_t stored = 0;
  for (std::size_t i = 0; i < kChecksumSize; ++i) {
    // The cast comes before the shift because a byte would be promoted to int, too narrow for
    // shifts up to 56.
    stored |= static_cast<std::uint64_t>(blob[bodySize + i]) << (8 * i);
  }
  if (stored != Fnv1a(blob.data(), bodySize)) return std::nullopt;
  const std::size_t nameSize = blob[sizeof(kMagic)];
  // Must come before the iterators below are formed: a name length of 10 in a 12-byte body gives
  // 15 > 12 and is refused.
  if (header + nameSize > bodySize) return std::nullopt;
  const std::string owner(blob.begin() + header, blob.begin() + header + nameSize);
  if (owner != userName_) return std::nullopt;
  RegistryBinary plain(blob.begin() + header + nameSize, blob.begin() + bodySize);
  Scramble(plain, 0, userName_);
  return plain;
}

}  // namespace dezor::sim
