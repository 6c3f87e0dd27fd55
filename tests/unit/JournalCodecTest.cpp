// The change journal's bytes: full records in format 2 (and format 1, as an
// earlier client wrote them) and change records, each closed by a CRC-32;
// any damage reads as no record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/netconfig/JournalBytes.h"
#include "core/netconfig/JournalChangeCodec.h"
#include "core/netconfig/JournalCodec.h"
#include "unit/JournalTestMachine.h"

namespace dezor {
namespace {

using test::Route;

// Little-endian bytes laid down by hand, independent of the codec's writer.
struct Bytes {
  // The appending methods return *this, so a record is written as one chain in byte order. No
  // checksum is in here; Closed adds it to a copy.
  std::vector<std::uint8_t> bytes;
  Bytes& Ascii(const char* text) {
    for (; *text; ++text) bytes.push_back(static_cast<std::uint8_t>(*text));
    return *this;
  }
  // Low byte first whatever the host's byte order: U32(2) appends 02 00 00 00.
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
  // The prefix counts UTF-16 code units, not bytes, and no terminator follows: {LAN} becomes a 5
  // and then ten bytes.
  Bytes& Utf16(const std::u16string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    return *this;
  }
  // The checksum covers every byte before it, the leading mark included. It comes from the codec's
  // own Crc32, which is why that function has a test against a fixed value.
  std::vector<std::uint8_t> Closed() {
    std::vector<std::uint8_t> closed = bytes;
    const std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) closed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return closed;
  }
};

// Fills every list, with values that differ from the defaults in at least one entry, so a field
// lost on the way shows up as a difference.
JournalRecord EveryKindOfEntry() {
  JournalRecord record;
  // Needs more than 32 bits: a codec that kept only the low half would bring it back as 7.
  record.sequence = 0x1'0000'0007;
  record.bootTime = 1'765'000'000;
  JournalEntries& e = record.entries;
  const Ipv4ForwardRow game = Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000);
  const Ipv4ForwardRow ownDefault = Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35);
  e.addedRoutes = {IdentityOf(game), IdentityOf(Route(u"31.14.0.0", u"255.255.0.0", u"10.8.0.6", 65540000))};
  e.deletedRoutes = {ownDefault};
  // The second adapter has an empty server text, which must come back as an entry and not vanish.
  e.nameServers = {{u"{LAN}", u"192.168.1.1", 2}, {u"{PPP}", u"", 0}};
  e.rasEntries = {{u"1215930745", true, 1}, {u"1215930746", false, 0}};
  // One failure belongs to the added route and one to the deleted default route; both are named by
  // identity, not by the whole row.
  e.routeUndoFailures = {{IdentityOf(game), 1}, {IdentityOf(ownDefault), 2}};
  return record;
}

TEST(JournalCodecTest, Crc32IsTheStandardOne) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(JournalCodecTest, AFullRecordComesBackAsWritten) {
  const JournalRecord record = EveryKindOfEntry();
  const std::vector<std::uint8_t> bytes = EncodeJournal(record);
  EXPECT_EQ(DecodeJournal(bytes), record);
  // The size is worked out from the entries alone, so it has to allow for the header and the
  // checksum as well.
  EXPECT_EQ(bytes.size(), EncodedJournalSize(record.entries));
  // A round trip would still pass if writer and reader changed the mark or the format number
  // together; comparing with bytes laid by hand catches that.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (Bytes{}.Ascii("DZNJ").U32(2).bytes));
}

TEST(JournalCodecTest, AFormatOneRecordOfAnEarlierClientIsRead) {
  const Ipv4ForwardRow ownDefault = Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35);
  Bytes b;
  b.Ascii("DZNJ").U32(1).U64(41);
  // A count of 1, then destination, mask, next hop and interface index. Addresses are in network
  // order, so 31.13 gives 1F 0D as the first two bytes.
  b.U32(1).U32(0x00000D1F).U32(0x0000FFFF).U32(0x0600080A).U32(65540000);  // 31.13.0.0/16 via 10.8.0.6
  b.U32(1);
  // A deleted route is stored as the whole row, fourteen numbers in this order, because putting it
  // back takes more than its identity.
  for (std::uint32_t v : {ownDefault.destination, ownDefault.mask, ownDefault.policy, ownDefault.nextHop,
                          ownDefault.interfaceIndex, ownDefault.type, ownDefault.protocol, ownDefault.age,
                          ownDefault.nextHopAs, ownDefault.metric1, ownDefault.metric2, ownDefault.metric3,
                          ownDefault.metric4, ownDefault.metric5}) {
    b.U32(v);
  }
  // The body ends here: format 1 has no number after the server text and no lists of RAS entries
  // or undo failures, so these must read as 0 and empty.
  b.U32(1).Utf16(u"{LAN}").Utf16(u"192.168.1.1");

  const std::optional<JournalRecord> read = DecodeJournal(b.Closed());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->sequence, 41u);
  EXPECT_EQ(read->bootTime, 0u) << "format 1 knows no boot";
  JournalEntries expected;
  expected.addedRoutes = {IdentityOf(Route(u"31.13.0.0", u"255.255.0.0", u"10.8.0.6", 65540000))};
  expected.deletedRoutes = {ownDefault};
  expected.nameServers = {{u"{LAN}", u"192.168.1.1", 0}};
  EXPECT_EQ(read->entries, expected);
}

TEST(JournalCodecTest, ChangesOfEveryKindComeBackAsWritten) {
  const Ipv4ForwardRow ownDefault = Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11, 35);
  // Only the four identity fields are set and the rest keep their defaults. RouteDeleted below is
  // the one kind given a fuller row.
  Ipv4ForwardRow identityOnly;
  identityOnly.destination = test::Ip(u"31.13.0.0");
  identityOnly.mask = test::Ip(u"255.255.0.0");
  identityOnly.nextHop = test::Ip(u"10.8.0.6");
  identityOnly.interfaceIndex = 65540000;
  const JournalChangeRecord record{
      9, {{JournalChangeKind::RouteAdded, identityOnly, {}, {}},
          {JournalChangeKind::AddedRouteGone, identityOnly, {}, {}},
          {JournalChangeKind::RouteDeleted, ownDefault, {}, {}},
          {JournalChangeKind::DeletedRouteBack, identityOnly, {}, {}},
          {JournalChangeKind::NameServerRewritten, {}, u"{LAN}", u"192.168.1.1"},
          {JournalChangeKind::NameServerBack, {}, u"{LAN}", {}},
          {JournalChangeKind::RasEntryWritten, {}, u"1215930745", {}},
          {JournalChangeKind::RasEntryDialed, {}, u"1215930745", {}},
          {JournalChangeKind::RasEntryGone, {}, u"1215930745", {}}}};
  const std::vector<std::uint8_t> bytes = EncodeJournalChanges(record);
  EXPECT_EQ(DecodeJournalChanges(bytes), record);
  EXPECT_EQ(bytes.size(), EncodedJournalChangesSize(record.changes));
  // Both checksums are right in these two checks, so the refusal has to come from what the record
  // itself says it is.
  EXPECT_EQ(DecodeJournal(bytes), std::nullopt) << "a change record is no full record";
  EXPECT_EQ(DecodeJournalChanges(EncodeJournal(EveryKindOfEntry())), std::nullopt);

  // An unknown kind is damage too.
  Bytes unknown;
  // Format 2, sequence 9, one change, then 0x7F as its kind. Closed gives it a correct checksum,
  // so the checksum cannot be the reason for the refusal.
  unknown.Ascii("DZNC").U32(2).U64(9).U32(1);
  unknown.bytes.push_back(0x7F);
  EXPECT_EQ(DecodeJournalChanges(unknown.Closed()), std::nullopt);
}

TEST(JournalCodecTest, TextsOfAnyLengthComeBackAsWritten) {
  // An adapter's name servers are as long as the registry held them; the
  // journal must read back whatever it wrote.
  const Text longServers = [] {
    Text servers;
    while (servers.size() <= 5000) servers += u"192.168.100.200,";
    return servers;
  }();
  struct Case {
    const char* what;
    std::function<bool()> readsBack;
  };
  const Case cases[] = {
      {"full record",
       [&] {
         JournalRecord record = EveryKindOfEntry();
         record.entries.nameServers.push_back({u"{WIFI}", longServers, 0});
         return DecodeJournal(EncodeJournal(record)) == record;
       }},
      {"change record",
       [&] {
         const JournalChangeRecord record{
             5, {{JournalChangeKind::NameServerRewritten, {}, u"{WIFI}", longServers}}};
         return DecodeJournalChanges(EncodeJournalChanges(record)) == record;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.readsBack());
  }
}

TEST(JournalCodecTest, AnyDamageReadsAsNoRecord) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Hides which decoder a case uses, so the same damage loop serves both kinds of record.
    std::function<bool(const std::vector<std::uint8_t>&)> reads;
  };
  const Case cases[] = {
      {"full record", EncodeJournal(EveryKindOfEntry()),
       [](const auto& bytes) { return DecodeJournal(bytes).has_value(); }},
      {"change record",
       EncodeJournalChanges({3, {{JournalChangeKind::RasEntryWritten, {}, u"1215930745", {}},
                                 {JournalChangeKind::RouteDeleted, Route(u"0.0.0.0", u"0.0.0.0", u"192.168.1.1", 11), {}, {}}}}),
       [](const auto& bytes) { return DecodeJournalChanges(bytes).has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a decoder that refused everything would pass all the checks below.
    ASSERT_TRUE(c.reads(c.bytes));
    for (std::size_t at = 0; at < c.bytes.size(); ++at) {
      std::vector<std::uint8_t> flipped = c.bytes;
      // Flips one bit in each byte in turn, the mark and the stored checksum included. A CRC-32
      // detects every single-bit error.
      flipped[at] ^= 0x10;
      EXPECT_FALSE(c.reads(flipped)) << "flipped byte " << at;
      // Keeps the first `at` bytes, so the cuts run from empty input to a record one byte short.
      EXPECT_FALSE(c.reads(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(at))))
          << "cut at " << at;
    }
    // A whole record with one byte after it is refused too: the length must match exactly, not
    // just be sufficient.
    std::vector<std::uint8_t> longer = c.bytes;
    longer.push_back(0);
    EXPECT_FALSE(c.reads(longer));
  }
}

}  // namespace
}  // namespace dezor
