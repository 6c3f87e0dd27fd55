#pragma once
// The little-endian bytes of the change journal's records: numbers, UTF-16
// texts with their length, route identities and whole forward rows, the
// CRC-32 that closes every record. Reading stops at the first field that is
// cut short or out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/netconfig/JournalEntries.h"

namespace dezor {

// No real journal comes near this; a count beyond it is damage. A text's
// length has no limit of its own (a name server value is as long as the
// registry held it): like every field, it must fit in the record.
inline constexpr std::uint32_t kMaxJournalItems = 1'000'000;

// Bytes an encoded text and an encoded route take.
inline std::size_t EncodedTextSize(TextView text) { return 4 + 2 * text.size(); }
inline constexpr std::size_t kEncodedIdentitySize = 16;
inline constexpr std::size_t kEncodedRowSize = 56;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

class JournalWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void Units(TextView text);
  void Identity(const RouteIdentity& id);
  void Row(const Ipv4ForwardRow& row);
  void Raw(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes_.push_back(data[i]);
  }
  // Appends the CRC-32 of every byte so far and hands the bytes over.
  std::vector<std::uint8_t> Close();

 private:
  std::vector<std::uint8_t> bytes_;
};

class JournalReader {
 public:
  // Checks the closing CRC-32 first: a reader over bytes that fail it, or
  // are too short to hold one, reads nothing.
  explicit JournalReader(const std::vector<std::uint8_t>& bytes);
  bool Intact() const { return intact_; }

  bool U8(std::uint8_t& v);
  bool U32(std::uint32_t& v);
  bool U64(std::uint64_t& v);
  bool Units(Text& text);
  bool Identity(RouteIdentity& id);
  bool Row(Ipv4ForwardRow& row);
  // A count no larger than kMaxJournalItems.
  bool Count(std::uint32_t& count) { return U32(count) && count <= kMaxJournalItems; }
  bool Expect(const std::uint8_t* data, std::size_t size);
  bool AtEnd() const { return intact_ && at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_ = 0;  // without the CRC-32
  std::size_t at_ = 0;
  bool intact_ = false;
};

}  // namespace dezor
