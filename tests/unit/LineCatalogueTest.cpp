/*
 * Covers the way from catalogue text to the rows of the line list. ParseCatalogue turns INI text
 * into a document with areas as sections and lines as entries; FillLineRecord splits one entry's
 * value into a record; ListAreaLines combines both for an area, with an optional name filter.
 * Texts in a record depend on the session's language through the Localizer, so tests set
 * UiLanguage before they build records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/LineCatalogue.h"
#include "core/lines/LineRecord.h"
#include "core/session/Session.h"

namespace dezor {
namespace {

using Names = std::vector<Text>;

// "203.0.113.7" as the catalogue carries it.
constexpr char16_t kEncoded[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
// Has to stay in step with the encoded form above: records are expected to hold this readable
// address.
constexpr char16_t kAddress[] = u"203.0.113.7";

class LineCatalogueTest : public ::testing::Test {
 protected:
  Session session_;
  ChineseConverter converter_;
  // Built from the two members above, so it must be declared after them.
  Localizer localizer_{session_, converter_};
};

TEST_F(LineCatalogueTest, FillLineRecordReadsTheFieldsInOrder) {
  session_.UiLanguage = 1;
  const std::optional<ps> record =
      FillLineRecord(u"上海电信01", Text(kEncoded) + u",35%,1,2,0", localizer_);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->name, u"上海电信01");
  EXPECT_EQ(record->ip, kAddress);
  // A new record has no measurement yet: the delay starts as "NA" and the loss and send fields
  // start at zero or empty.
  EXPECT_EQ(record->delay, u"NA");
  EXPECT_EQ(record->onlinerate, u"35%");
  EXPECT_EQ(record->l2tpstatus, u"支持");
  EXPECT_EQ(record->marknum, u"2");
  EXPECT_EQ(record->losttimes, 0);
  EXPECT_EQ(record->lostpacket, u"");
  EXPECT_EQ(record->sendtimes, u"");
}

TEST_F(LineCatalogueTest, FieldsShiftAreFilledOrDroppedBySplitRules) {
  struct Case {
    const char* name;
    Text value;
    Text onlinerate;
    bool modeTwo;
    Text marknum;
  };
  // Empty fields vanish before positions are counted. "x,,1,2" therefore splits into x, 1 and 2:
  // the rate becomes 1, the flag 2, and no mark number is left. Blanks are kept in the rate but
  // ignored around the flag, which may also carry a sign and leading zeros.
  const Case cases[] = {
      {"seven fields: the first five count", u"x,10%,1,2,0,extra,more", u"10%", true, u"2"},
      {"empty online rate: later fields move left", u"x,,1,2", u"1", false, u""},
      {"leading comma is dropped", u",x,10%,1,3", u"10%", true, u"3"},
      {"ends with a comma after the third field", u"x,10%,1,", u"10%", true, u""},
      {"ends with a comma after the fourth field", u"x,10%,0,7,", u"10%", false, u"7"},
      {"flag other than 1 means no mode two", u"x,5%,2,1", u"5%", false, u"1"},
      {"negative flag", u"x,5%,-1,1", u"5%", false, u"1"},
      {"flag with blanks around it", u"x, 5%, 1 ,4", u" 5%", true, u"4"},
      {"flag with a plus sign and leading zeros", u"x,5%,+0001,4", u"5%", true, u"4"},
  };
  session_.UiLanguage = 2;
  for (const Case& c : cases) {
    const std::optional<ps> record = FillLineRecord(u"n", c.value, localizer_);
    ASSERT_TRUE(record.has_value()) << c.name;
    EXPECT_EQ(record->onlinerate, c.onlinerate) << c.name;
    EXPECT_EQ(record->l2tpstatus, c.modeTwo ? u"yes" : u"-") << c.name;
    EXPECT_EQ(record->marknum, c.marknum) << c.name;
  }
}

TEST_F(LineCatalogueTest, AFlagThatIsNotADecimalIntegerBuildsNoRecord) {
  // A bad flag rejects the whole entry instead of counting as "no mode two". This differs from a
  // valid number other than 1, which still builds a record.
  const Text values[] = {
      u"x,10%",              // two fields: the flag is empty
      u"x,10%,yes,1",        // a word
      u"x,10%,1.0,1",        // a fraction
      u"x,10%,$1,1",         // hexadecimal
      u"x,10%,2147483648,1", // beyond 32 bits
      u"x,10%,-,1",          // a sign alone
      u"x,10%,1 1,1",        // two numbers
      u"x,10%,１,1",         // a full-width digit
  };
  for (const Text& value : values) {
    EXPECT_FALSE(FillLineRecord(u"n", value, localizer_).has_value()) << TextToUtf8(value);
  }
  // Both ends of the 32-bit range are still accepted. The minimum is written as a subtraction
  // because 2147483648 does not fit an int literal.
  EXPECT_EQ(ParseModeTwoFlag(u"-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ParseModeTwoFlag(u"2147483647"), 2147483647);
}

TEST_F(LineCatalogueTest, ModeTwoTextFollowsTheLanguageWhenTheRecordIsBuilt) {
  struct Case {
    int language;
    Text supported;
    Text unsupported;
  };
  const Case cases[] = {
      {0, u"支持", u"不支持"},
      {1, u"支持", u"不支持"},
      {2, u"yes", u"-"},
      {3, converter_.ToTraditional(u"支持"), converter_.ToTraditional(u"不支持")},
  };
  for (const Case& c : cases) {
    // The text is fixed when the record is built, so the language has to be set before each call.
    session_.UiLanguage = c.language;
    EXPECT_EQ(FillLineRecord(u"n", u"x,1%,1,1", localizer_)->l2tpstatus, c.supported)
        << c.language;
    EXPECT_EQ(FillLineRecord(u"n", u"x,1%,0,1", localizer_)->l2tpstatus, c.unsupported)
        << c.language;
  }
}

// Each entry serves a rule: Empty has no value, Twice and twice differ only in letter case,
// BadFlag sits between two valid entries, and Nothing is an area without lines.
const Text kCatalogue =
    u"[华东电信]\r\n"
    u"上海01 = " + Text(kEncoded) + u",35%,1,2\r\n"
    u"Empty =\r\n"
    u"Twice = a,10%,1,1\r\n"
    u"twice = b,20%,0,3\r\n"
    u"杭州01 = c,18%,0,3\r\n"
    u"[Test]\r\n"
    u"Good = a,10%,0,2\r\n"
    u"BadFlag = a,10%,yes,1\r\n"
    u"AfterBadFlag = a,10%,1,1\r\n"
    u"[Nothing]\r\n";

// Reduces a listing to its row names, so that order and selection can be compared in one step.
Names RowNames(const LineListing& listing) {
  Names names;
  for (const ps& row : listing.rows) names.push_back(row.name);
  return names;
}

TEST_F(LineCatalogueTest, ListingsFollowDocumentOrderAndSkipEmptyValues) {
  const auto catalogue = ParseCatalogue(kCatalogue);
  EXPECT_EQ(AreaNames(catalogue.get()), (Names{u"华东电信", u"Test", u"Nothing"}));
  // The names include Empty, which the listing further down leaves out because it has no value to
  // build a row from.
  EXPECT_EQ(LineNames(catalogue.get(), u"华东电信"),
            (Names{u"上海01", u"Empty", u"Twice", u"twice", u"杭州01"}));
  // Lookup ignores letter case and returns the first matching entry. A missing name gives an empty
  // text, the same as an entry without a value.
  EXPECT_EQ(LineValue(catalogue.get(), u"华东电信", u"TWICE"), u"a,10%,1,1");
  EXPECT_EQ(LineValue(catalogue.get(), u"华东电信", u"missing"), u"");

  const LineListing listing = ListAreaLines(catalogue.get(), u"华东电信", localizer_);
  EXPECT_FALSE(listing.malformed.has_value());
  ASSERT_EQ(RowNames(listing), (Names{u"上海01", u"Twice", u"twice", u"杭州01"}));
  EXPECT_EQ(listing.rows[0].ip, kAddress);
  // A repeated name is looked up by name: both rows carry the first entry's value.
  EXPECT_EQ(listing.rows[1].onlinerate, u"10%");
  EXPECT_EQ(listing.rows[2].onlinerate, u"10%");
  EXPECT_EQ(listing.rows[2].marknum, u"1");

  // The filter finds a part of the name and respects letter case, unlike the lookup: "wice" is in
  // both names, "WICE" in neither.
  EXPECT_EQ(RowNames(ListAreaLines(catalogue.get(), u"华东电信", localizer_, u"wice")),
            (Names{u"Twice", u"twice"}));
  EXPECT_EQ(RowNames(ListAreaLines(catalogue.get(), u"华东电信", localizer_, u"WICE")),
            Names{});
}

TEST_F(LineCatalogueTest, AMalformedFlagStopsTheListingAtThatEntry) {
  const auto catalogue = ParseCatalogue(kCatalogue);
  // The area is found although the section is spelled "Test". The row before the bad entry is
  // kept, and the valid entry after it is not reached.
  const LineListing listing = ListAreaLines(catalogue.get(), u"test", localizer_);
  EXPECT_EQ(RowNames(listing), (Names{u"Good"}));
  ASSERT_TRUE(listing.malformed.has_value());
  // The listing reports the entry's name and the flag as written, enough for a caller to name the
  // faulty text in a message.
  EXPECT_EQ(listing.malformed->name, u"BadFlag");
  EXPECT_EQ(listing.malformed->flag, u"yes");
}

TEST_F(LineCatalogueTest, EmptyUnknownOrAbsentCataloguesListNothing) {
  const auto catalogue = ParseCatalogue(kCatalogue);
  struct Case {
    const char* name;
    const IniDocument* catalogue;
    Text area;
  };
  // A null catalogue is a valid argument and behaves like an empty one, so callers need no check
  // of their own before the first download.
  const Case cases[] = {
      {"area without entries", catalogue.get(), u"Nothing"},
      {"unknown area", catalogue.get(), u"Elsewhere"},
      {"no catalogue", nullptr, u"华东电信"},
  };
  for (const Case& c : cases) {
    const LineListing listing = ListAreaLines(c.catalogue, c.area, localizer_);
    EXPECT_TRUE(listing.rows.empty()) << c.name;
    EXPECT_FALSE(listing.malformed.has_value()) << c.name;
    EXPECT_TRUE(LineNames(c.catalogue, c.area).empty()) << c.name;
  }
  EXPECT_TRUE(AreaNames(nullptr).empty());
  EXPECT_EQ(LineValue(nullptr, u"华东电信", u"上海01"), u"");
}

}  // namespace
}  // namespace dezor
