/*
 * Writes and reads the same field encodings in matching pairs, so a change to one side's order or
 * width must be made on the other. The writer appends to a buffer that closing seals with a
 * checksum; the reader verifies that checksum once, then moves a position forward through the
 * bytes before it. Each read reports failure by returning false, and callers must then stop, since
 * a compound read may have consumed part of its bytes.
 */
#include "core/netconfig/JournalBytes.h"

#include <algorithm>
#include <array>

namespace dezor {

// The standard reflected CRC-32, one table lookup per byte. The table is built on the first call
// and shared by later ones; empty input gives 0.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void JournalWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void JournalWriter::U64(std::uint64_t v) {
  U32(static_cast<std::uint32_t>(v));
  U32(static_cast<std::uint32_t>(v >> 32));
}

// The length counts UTF-16 units, not bytes: "AB" becomes 02 00 00 00 41 00 42 00.
void JournalWriter::Units(TextView text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (char16_t c : text) {
    bytes_.push_back(static_cast<std::uint8_t>(c));
    bytes_.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

void JournalWriter::Identity(const RouteIdentity& id) {
  for (std::uint32_t v : {id.destination, id.mask, id.nextHop, id.interfaceIndex}) U32(v);
}

void JournalWriter::Row(const Ipv4ForwardRow& r) {
  for (std::uint32_t v : {r.destination, r.mask, r.policy, r.nextHop, r.interfaceIndex, r.type, r.protocol,
                          r.age, r.nextHopAs, r.metric1, r.metric2, r.metric3, r.metric4, r.metric5}) {
    U32(v);
  }
}

std::vector<std::uint8_t> JournalWriter::Close() {
  // The checksum is computed before U32 appends it, so it does not cover itself.
  U32(Crc32(bytes_.data(), bytes_.size()));
  return std::move(bytes_);
}

// Keeps a pointer into `bytes`, which must outlive the reader and stay unchanged.
JournalReader::JournalReader(const std::vector<std::uint8_t>& bytes) : data_(bytes.data()) {
  if (bytes.size() < 4) return;
  size_ = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[size_ + i]) << (8 * i);
  intact_ = Crc32(data_, size_) == stored;
}

bool JournalReader::U8(std::uint8_t& v) {
  // `at_` never passes `size_`, so the subtraction cannot wrap, whereas adding to `at_` could.
  if (!intact_ || size_ - at_ < 1) return false;
  v = data_[at_++];
  return true;
}

bool JournalReader::U32(std::uint32_t& v) {
  if (!intact_ || size_ - at_ < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
  at_ += 4;
  return true;
}

bool JournalReader::U64(std::uint64_t& v) {
  std::uint32_t low = 0, high = 0;
  if (!U32(low) || !U32(high)) return false;
  v = (static_cast<std::uint64_t>(high) << 32) | low;
  return true;
}

bool JournalReader::Units(Text& text) {
  std::uint32_t length = 0;
  // Halving what remains avoids doubling a length that might overflow, and checking before the
  // resize stops a damaged length from causing a huge allocation.
  if (!U32(length) || (size_ - at_) / 2 < length) return false;
  text.resize(length);
  for (std::uint32_t i = 0; i < length; ++i) {
    text[i] = static_cast<char16_t>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
  }
  return true;
}

bool JournalReader::Identity(RouteIdentity& id) {
  return U32(id.destination) && U32(id.mask) && U32(id.nextHop) && U32(id.interfaceIndex);
}

bool JournalReader::Row(Ipv4ForwardRow& row) {
  for (std::uint32_t* field : {&row.destination, &row.mask, &row.policy, &row.nextHop, &row.interfaceIndex,
                               &row.type, &row.protocol, &row.age, &row.nextHopAs, &row.metric1, &row.metric2,
                               &row.metric3, &row.metric4, &row.metric5}) {
    if (!U32(*field)) return false;
  }
  return true;
}

// A mismatch leaves the position where it was.
bool JournalReader::Expect(const std::uint8_t* data, std::size_t size) {
  if (!intact_ || size_ - at_ < size || !std::equal(data, data + size, data_ + at_)) return false;
  at_ += size;
  return true;
}

}  // namespace dezor
