// The line and route lists as this server renders them from its demo data, read back
// with the client's own catalogue parser, record builder and route list builder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/GameRoutes.h"
#include "core/lines/LineCatalogue.h"
#include "core/netconfig/GameRouteList.h"
#include "core/session/Session.h"
#include "refserver/DemoData.h"

namespace dezor::refserver {
namespace {

using Names = std::vector<Text>;

// Members are built in the order they are declared, so session_ and converter_ must stay above
// localizer_, which is constructed from them. Each test gets a new fixture and loads the demo data
// afresh.
class CatalogueAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override { data_ = DemoData::Load(DEZOR_REFSERVER_TEST_DATA_DIR); }

  DemoData data_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
};

TEST_F(CatalogueAgreementTest, EveryServedLineReadsBackAsTheServerMeantIt) {
  for (const Language language :
       {Language::Simplified, Language::English, Language::Traditional}) {
    SCOPED_TRACE(LanguageName(language));
    const auto catalogue = ParseCatalogue(Utf8ToText(data_.lines.Render(language)));
    Names areas;
    for (const LineArea& area : data_.lines.Areas()) {
      areas.push_back(Utf8ToText(area.name.In(language)));
    }
    // Compares names and order together. It is fatal because the lookups below go by these area
    // names.
    ASSERT_EQ(AreaNames(catalogue.get()), areas);
    for (const LineArea& area : data_.lines.Areas()) {
      const Text areaName = Utf8ToText(area.name.In(language));
      Names lines;
      for (const LineEntry& line : area.lines) lines.push_back(Utf8ToText(line.name.In(language)));
      EXPECT_EQ(LineNames(catalogue.get(), areaName), lines);
      for (const LineEntry& line : area.lines) {
        const Text name = Utf8ToText(line.name.In(language));
        const Text value = LineValue(catalogue.get(), areaName, name);
        // The lookup goes by name, so for a repeated name it can return another entry's value.
        // Comparing with line.value keeps such an entry from being held against the wrong address.
        if (line.address.empty() || value != Utf8ToText(line.value)) continue;  // raw or repeated
        const std::optional<ps> record = FillLineRecord(name, value, localizer_);
        if (!record) continue;  // a malformed flag, checked below
        EXPECT_EQ(record->ip, Utf8ToText(line.address)) << line.name.english;
      }
    }
  }
}

TEST_F(CatalogueAgreementTest, DemoAreasListAsTheClientShowsThem) {
  // Goes with the English rendering parsed next, so that area names and display texts are in one
  // language.
  session_.UiLanguage = 2;
  const auto catalogue = ParseCatalogue(Utf8ToText(data_.lines.Render(Language::English)));

  const LineListing east = ListAreaLines(catalogue.get(), u"East China Telecom", localizer_);
  // Fatal, since the rows are indexed below.
  ASSERT_EQ(east.rows.size(), 4u);
  EXPECT_FALSE(east.malformed.has_value());
  EXPECT_EQ(east.rows[0].name, u"Shanghai Telecom 01");
  EXPECT_EQ(east.rows[0].ip, u"127.0.0.11");
  EXPECT_EQ(east.rows[0].onlinerate, u"35%");
  EXPECT_EQ(east.rows[0].l2tpstatus, u"yes");
  EXPECT_EQ(east.rows[0].marknum, u"2");
  // The first two rows cover both displays of the flag, "yes" and "-".
  EXPECT_EQ(east.rows[1].l2tpstatus, u"-");

  const LineListing test = ListAreaLines(catalogue.get(), u"test lines", localizer_);
  Names rows;
  for (const ps& row : test.rows) rows.push_back(row.name);
  // TestEmptyValue gets no row, TestTwoFields has no flag and stops the listing.
  EXPECT_EQ(rows, (Names{u"TestGarbage", u"TestIssueNoPassword", u"TestNameNoLeading",
                         u"TestAccountNewline"}));
  // The rows found before the malformed line are kept, and the line that ended the listing is
  // reported beside them.
  ASSERT_TRUE(test.malformed.has_value());
  EXPECT_EQ(test.malformed->name, u"TestTwoFields");

  EXPECT_TRUE(ListAreaLines(catalogue.get(), u"Empty area", localizer_).rows.empty());
}

TEST_F(CatalogueAgreementTest, DemoRouteListsBuildTheExpectedRouteLists) {
  const auto routes = ParseCatalogue(Utf8ToText(data_.routes.Render(Language::Simplified)));
  const Names types = RouteTypeNames(routes.get());
  // No section may get lost on the way, not even the all-games one, which has no entries.
  ASSERT_EQ(types.size(), data_.routes.Sections().size());
  EXPECT_EQ(types.front(), u"全部游戏");
  // All games is at index 0, so the first real type is 1; the upper-case "WOW" has to find the
  // section "wow".
  EXPECT_EQ(FindRouteType(types, u"WOW"), 1);

  Tmyrouters list;
  EXPECT_EQ(BuildGameRoutes(routes.get(), u"wow", u"10.8.0.5", list), 3u);
  EXPECT_EQ(list[0].destionation, u"198.18.1.0");
  EXPECT_EQ(list[0].mask, u"255.255.255.0");
  EXPECT_EQ(list[0].gateway, u"10.8.0.5");

  // This section is larger than the list has room for, so the count ends at the number of slots.
  EXPECT_EQ(BuildGameRoutes(routes.get(), u"big", u"10.8.0.5", list), kRouteListSlots);
  EXPECT_EQ(list.size(), kRouteListSlots);

  EXPECT_EQ(BuildGameRoutes(routes.get(), u"nomask", u"10.8.0.5", list), 3u);
  EXPECT_EQ(list[1].destionation, u"198.18.41.0");
  // The third route has no mask: its slot stays empty and the next route still goes to slot 3,
  // which is why the count is 3 while the last used index is 3 as well. The build for "big" had
  // filled this slot, so the empty value also shows that nothing is left over from it.
  EXPECT_EQ(list[2].destionation, u"");
  EXPECT_EQ(list[3].destionation, u"198.18.43.0");
}

}  // namespace
}  // namespace dezor::refserver
