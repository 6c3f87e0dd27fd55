#include "core/netconfig/JournalCodec.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace dezor {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'D', 'Z', 'N', 'J'};
constexpr std::uint32_t kFormat = 1;
// No real journal comes near these; a count beyond them is damage.
constexpr std::uint32_t kMaxRoutes = 1'000'000;
constexpr std::uint32_t kMaxTextUnits = 4096;

class Writer {
 public:
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Units(TextView text) {
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) {
      bytes_.push_back(static_cast<std::uint8_t>(c));
      bytes_.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  void Raw(const std::uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool U32(std::uint32_t& v) {
    if (size_ - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    std::uint32_t low = 0, high = 0;
    if (!U32(low) || !U32(high)) return false;
    v = (static_cast<std::uint64_t>(high) << 32) | low;
    return true;
  }
  bool Units(Text& text) {
    std::uint32_t length = 0;
    if (!U32(length) || length > kMaxTextUnits || (size_ - at_) / 2 < length) return false;
    text.resize(length);
    for (std::uint32_t i = 0; i < length; ++i) {
      text[i] = static_cast<char16_t>(data_[at_] | (data_[at_ + 1] << 8));
      at_ += 2;
    }
    return true;
  }
  bool Magic() {
    if (size_ - at_ < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), data_ + at_)) return false;
    at_ += kMagic.size();
    return true;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void WriteRow(Writer& w, const Ipv4ForwardRow& r) {
  for (std::uint32_t v : {r.destination, r.mask, r.policy, r.nextHop, r.interfaceIndex, r.type, r.protocol,
                          r.age, r.nextHopAs, r.metric1, r.metric2, r.metric3, r.metric4, r.metric5}) {
    w.U32(v);
  }
}

bool ReadRow(Reader& r, Ipv4ForwardRow& row) {
  for (std::uint32_t* field : {&row.destination, &row.mask, &row.policy, &row.nextHop, &row.interfaceIndex,
                               &row.type, &row.protocol, &row.age, &row.nextHopAs, &row.metric1, &row.metric2,
                               &row.metric3, &row.metric4, &row.metric5}) {
    if (!r.U32(*field)) return false;
  }
  return true;
}

bool IdentityBefore(const RouteIdentity& a, const RouteIdentity& b) {
  return std::tie(a.destination, a.mask, a.nextHop, a.interfaceIndex) <
         std::tie(b.destination, b.mask, b.nextHop, b.interfaceIndex);
}

}  // namespace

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

std::vector<std::uint8_t> EncodeJournal(const JournalRecord& record) {
  Writer w;
  w.Raw(kMagic.data(), kMagic.size());
  w.U32(kFormat);
  w.U64(record.sequence);

  // Sorted, so the same journal always gives the same bytes.
  std::vector<RouteIdentity> added(record.entries.addedRoutes.begin(), record.entries.addedRoutes.end());
  std::sort(added.begin(), added.end(), IdentityBefore);
  w.U32(static_cast<std::uint32_t>(added.size()));
  for (const RouteIdentity& id : added) {
    w.U32(id.destination);
    w.U32(id.mask);
    w.U32(id.nextHop);
    w.U32(id.interfaceIndex);
  }
  w.U32(static_cast<std::uint32_t>(record.entries.deletedRoutes.size()));
  for (const Ipv4ForwardRow& row : record.entries.deletedRoutes) WriteRow(w, row);
  w.U32(static_cast<std::uint32_t>(record.entries.nameServers.size()));
  for (const NameServerOriginal& n : record.entries.nameServers) {
    w.Units(n.adapterKey);
    w.Units(n.nameServer);
  }
  const std::uint32_t crc = Crc32(w.Bytes().data(), w.Bytes().size());
  w.U32(crc);
  return std::move(w.Bytes());
}

std::optional<JournalRecord> DecodeJournal(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body + i]) << (8 * i);
  if (Crc32(bytes.data(), body) != stored) return std::nullopt;

  Reader r(bytes.data(), body);
  JournalRecord record;
  std::uint32_t format = 0, count = 0;
  if (!r.Magic() || !r.U32(format) || format != kFormat || !r.U64(record.sequence)) return std::nullopt;

  if (!r.U32(count) || count > kMaxRoutes) return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    RouteIdentity id;
    if (!r.U32(id.destination) || !r.U32(id.mask) || !r.U32(id.nextHop) || !r.U32(id.interfaceIndex)) {
      return std::nullopt;
    }
    record.entries.addedRoutes.insert(id);
  }
  if (!r.U32(count) || count > kMaxRoutes) return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    Ipv4ForwardRow row;
    if (!ReadRow(r, row)) return std::nullopt;
    record.entries.deletedRoutes.push_back(row);
  }
  if (!r.U32(count) || count > kMaxRoutes) return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    NameServerOriginal n;
    if (!r.Units(n.adapterKey) || !r.Units(n.nameServer)) return std::nullopt;
    record.entries.nameServers.push_back(std::move(n));
  }
  if (!r.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace dezor
