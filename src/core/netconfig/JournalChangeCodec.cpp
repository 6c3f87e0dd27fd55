/*
 * Encodes a batch of journal changes as one self-checking binary record and decodes it again. The
 * kind of a change alone decides which of its fields are stored, and the encoder, the size
 * calculation and the decoder all take that choice from one shared mapping. Decoding is all or
 * nothing: a wrong header, a bad checksum, an unknown kind or leftover bytes gives no record at
 * all.
 */
#include "core/netconfig/JournalChangeCodec.h"

#include <array>

#include "core/netconfig/JournalBytes.h"

namespace dezor {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'D', 'Z', 'N', 'C'};
// Must change whenever the layout does, since the decoder refuses any other number instead of
// misreading the fields.
constexpr std::uint32_t kFormat = 2;

enum class Payload { Identity, Row, NameAndText, Name, Unknown };

// A new kind needs a case here; until then it counts as Unknown.
Payload PayloadOf(JournalChangeKind kind) {
  switch (kind) {
    case JournalChangeKind::RouteAdded:
    case JournalChangeKind::AddedRouteGone:
    case JournalChangeKind::DeletedRouteBack:
      return Payload::Identity;
    case JournalChangeKind::RouteDeleted:
      return Payload::Row;
    case JournalChangeKind::NameServerRewritten:
      return Payload::NameAndText;
    case JournalChangeKind::NameServerBack:
    case JournalChangeKind::RasEntryWritten:
    case JournalChangeKind::RasEntryDialed:
    case JournalChangeKind::RasEntryGone:
      return Payload::Name;
  }
  return Payload::Unknown;
}

bool ReadChange(JournalReader& r, JournalChange& change) {
  std::uint8_t kind = 0;
  if (!r.U8(kind)) return false;
  // The byte may match no enumerator; PayloadOf then falls through its switch to Unknown and the
  // read fails.
  change.kind = static_cast<JournalChangeKind>(kind);
  switch (PayloadOf(change.kind)) {
    case Payload::Identity: {
      RouteIdentity id;
      if (!r.Identity(id)) return false;
      // Only these four fields are stored for an identity, so the rest of the route does not
      // survive a round trip.
      change.route.destination = id.destination;
      change.route.mask = id.mask;
      change.route.nextHop = id.nextHop;
      change.route.interfaceIndex = id.interfaceIndex;
      return true;
    }
    case Payload::Row:
      return r.Row(change.route);
    case Payload::NameAndText:
      return r.Units(change.name) && r.Units(change.text);
    case Payload::Name:
      return r.Units(change.name);
    case Payload::Unknown:
      return false;
  }
  return false;
}

}  // namespace

// Layout: 4 bytes of magic, format (4), sequence (8), change count (4), then a kind byte and
// payload for each change, and the CRC-32 (4).
std::vector<std::uint8_t> EncodeJournalChanges(const JournalChangeRecord& record) {
  JournalWriter w;
  w.Raw(kMagic.data(), kMagic.size());
  w.U32(kFormat);
  w.U64(record.sequence);
  w.U32(static_cast<std::uint32_t>(record.changes.size()));
  for (const JournalChange& change : record.changes) {
    w.U8(static_cast<std::uint8_t>(change.kind));
    switch (PayloadOf(change.kind)) {
      case Payload::Identity:
        w.Identity(IdentityOf(change.route));
        break;
      case Payload::Row:
        w.Row(change.route);
        break;
      case Payload::NameAndText:
        w.Units(change.name);
        w.Units(change.text);
        break;
      case Payload::Name:
        w.Units(change.name);
        break;
      case Payload::Unknown:
        break;
    }
  }
  return w.Close();
}

// Must stay in step with the encoder. The fixed parts take 24 bytes, so one RouteAdded gives 24 +
// 1 + 16 = 41 and one RouteDeleted gives 24 + 1 + 56 = 81.
std::size_t EncodedJournalChangesSize(const std::vector<JournalChange>& changes) {
  std::size_t size = kMagic.size() + 4 + 8 + 4 + 4;
  for (const JournalChange& change : changes) {
    size += 1;
    switch (PayloadOf(change.kind)) {
      case Payload::Identity:
        size += kEncodedIdentitySize;
        break;
      case Payload::Row:
        size += kEncodedRowSize;
        break;
      case Payload::NameAndText:
        size += EncodedTextSize(change.name) + EncodedTextSize(change.text);
        break;
      case Payload::Name:
        size += EncodedTextSize(change.name);
        break;
      case Payload::Unknown:
        break;
    }
  }
  return size;
}

std::optional<JournalChangeRecord> DecodeJournalChanges(const std::vector<std::uint8_t>& bytes) {
  JournalReader r(bytes);
  JournalChangeRecord record;
  std::uint32_t format = 0, count = 0;
  // The order matters: magic and format are checked before anything that depends on the layout is
  // read.
  if (!r.Expect(kMagic.data(), kMagic.size()) || !r.U32(format) || format != kFormat ||
      !r.U64(record.sequence) || !r.Count(count)) {
    return std::nullopt;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    JournalChange change;
    if (!ReadChange(r, change)) return std::nullopt;
    record.changes.push_back(std::move(change));
  }
  // Bytes left after the last counted change mean the count and the contents disagree, even under
  // a matching checksum.
  if (!r.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace dezor
