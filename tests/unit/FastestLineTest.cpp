// "Connect fastest": the row a batch test measured fastest, and the command
// that connects it, usable only after a measurement and while idle.
#include <gtest/gtest.h>

#include "core/base/TextNumber.h"
#include "core/lines/FastestLine.h"
#include "unit/ConnectionBench.h"

namespace dezor {
namespace {

LineTree TreeWithDelays(std::initializer_list<const char16_t*> delays) {
  LineTree tree;
  int n = 0;
  for (const char16_t* delay : delays) {
    ps record;
    record.name = u"line" + DecimalText(++n);
    record.delay = delay;
    tree.Append(record);
  }
  return tree;
}

TEST(FastestLineTest, LowestMeasuredDelayWinsTiesGoToTheEarlierRowAndFailuresNeverCount) {
  struct Case {
    const char* name;
    std::initializer_list<const char16_t*> delays;
    std::optional<std::size_t> fastest;
  };
  const Case cases[] = {
      {"an empty area", {}, std::nullopt},
      {"nothing measured", {u"NA", u"NA"}, std::nullopt},
      {"only failures", {u"禁ping", u"Unknown"}, std::nullopt},
      {"lowest", {u"45", u"禁ping", u"30", u"NA", u"31"}, 2},
      {"a tie", {u"NA", u"30", u"30"}, 1},
      {"zero counts", {u"12", u"0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FastestRow(TreeWithDelays(c.delays)), c.fastest);
  }
}

class ConnectFastestTest : public ::testing::Test {
 protected:
  ConnectFastestTest() {
    // Three lines of one area, all on the server the bench answers for.
    const Text server(test::kEncodedServer);
    bench_.b.session.LineCatalogue = ParseCatalogue(u"[上海]\r\n上海01=" + server + u",35%,1,5\r\n上海02=" +
                                                    server + u",60%,1,5\r\n上海03=" + server + u",90%,1,5\r\n");
    bench_.State().AreaTxt2 = ComboBox{{u"上海"}, 0};
    bench_.main.AreaTxt2Change();
  }
  // What a batch test leaves in the rows.
  void Measured(std::initializer_list<const char16_t*> delays) {
    LineTree& tree = bench_.State().vt1;
    std::size_t row = 0;
    for (const char16_t* delay : delays) tree.Find(tree.At(row++).id)->delay = delay;
  }
  const MainMenuState& Menu() { return bench_.State().mm1; }

  test::ConnectionBench bench_{u"5"};
};

TEST_F(ConnectFastestTest, ConnectsTheFastestLineOfTheAreaOnceMeasured) {
  ASSERT_EQ(bench_.State().vt1.Size(), 3u);
  EXPECT_FALSE(Menu().fastestline.enabled);
  bench_.main.fastestlineClick();  // nothing measured: nothing happens
  EXPECT_TRUE(bench_.parts.ras.Dials().empty());

  Measured({u"45", u"禁ping", u"30"});
  bench_.main.fastestlineClick();
  EXPECT_EQ(bench_.State().IPAddrTxt.SelectedText(), u"上海03");
  EXPECT_EQ(bench_.Phase(), ConnectionPhase::Dialing);
  EXPECT_EQ(bench_.parts.ras.Dials().size(), 1u);
  // While connecting and connected the command cannot be used.
  EXPECT_FALSE(Menu().fastestline.enabled);
  EXPECT_FALSE(bench_.State().taskmenu1.fastestline2.enabled);
  bench_.b.loop.AdvanceBy(1000);
  ASSERT_EQ(bench_.Phase(), ConnectionPhase::Connected);
  bench_.main.fastestline2Click();
  EXPECT_EQ(bench_.parts.ras.Dials().size(), 1u);

  bench_.main.btn_disconnClick();
  EXPECT_TRUE(Menu().fastestline.enabled);
  EXPECT_TRUE(bench_.State().taskmenu1.fastestline2.enabled);
  // A new listing has nothing measured.
  bench_.main.AreaTxt2Change();
  EXPECT_FALSE(Menu().fastestline.enabled);
}

}  // namespace
}  // namespace dezor
