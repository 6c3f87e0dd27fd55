/*
 * Checks conversion between Simplified and Traditional Chinese, first through the built-in table
 * and then through an optional system mapping. Scripted mappings stand in for the system: a
 * converter tries each direction with a known probe text, uses the system for that direction if
 * the answer is right, and otherwise falls back to the table. Answers marked with # show which
 * source replied, and a call counter shows whether the system was asked at all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/l10n/CaptionTables.h"
#include "core/l10n/ChineseConverter.h"

namespace dezor {
namespace {

// A system mapping with scripted answers; counts how often it is asked.
class ScriptedLocaleMap final : public LocaleMapPort {
 public:
  using Answer = std::function<std::optional<Text>(TextView)>;
  ScriptedLocaleMap(Answer toTraditional, Answer toSimplified)
      : toTraditional_(std::move(toTraditional)), toSimplified_(std::move(toSimplified)) {}

  // Both directions share one counter, and the probes count too, so tests compare against a value
  // taken after the converter was set up.
  std::optional<Text> MapToTraditional(TextView text) override {
    ++calls;
    return toTraditional_(text);
  }
  std::optional<Text> MapToSimplified(TextView text) override {
    ++calls;
    return toSimplified_(text);
  }

  int calls = 0;

 private:
  Answer toTraditional_;
  Answer toSimplified_;
};

// A mapping that passes the probe and otherwise answers `other` for every text.
ScriptedLocaleMap::Answer ProbeThen(Text probeIn, Text probeOut, ScriptedLocaleMap::Answer other) {
  // Captures by value, because the returned function outlives the parameters. The probe text must
  // match exactly; anything else goes to the other answer.
  return [=](TextView text) -> std::optional<Text> {
    if (text == probeIn) return probeOut;
    return other(text);
  };
}

std::optional<Text> Unconverted(TextView text) { return Text(text); }
std::optional<Text> Fails(TextView) { return std::nullopt; }
std::optional<Text> Longer(TextView text) { return Text(text) + u"?"; }
// Marks its answers so a test can tell them from the built-in table's.
std::optional<Text> Marked(TextView text) { return Text(text.size(), u'#'); }

TEST(ChineseConverterTest, TableConvertsKnownCharacterPairs) {
  struct Pair {
    Text simplified, traditional;
  };
  const Pair pairs[] = {
      {u"体", u"體"}, {u"国", u"國"}, {u"发", u"發"}, {u"线", u"線"}, {u"后", u"後"},
      {u"这", u"這"}, {u"个", u"個"}, {u"么", u"麼"}, {u"连", u"連"}, {u"测", u"測"},
      {u"剩余天数", u"剩餘天數"},  // 余 also lists itself, yet account texts need 餘
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(ChineseConverter::TableToTraditional(p.simplified), p.traditional)
        << TextToUtf8(p.simplified);
    EXPECT_EQ(ChineseConverter::TableToSimplified(p.traditional), p.simplified)
        << TextToUtf8(p.traditional);
  }
}

TEST(ChineseConverterTest, CharactersThatAreAlsoTraditionalStay) {
  // These list a rare Traditional variant besides themselves (出/齣, 面/麵, 合/閤, 台/檯).
  const Text text = u"出面合台了";
  EXPECT_EQ(ChineseConverter::TableToTraditional(text), text);
}

TEST(ChineseConverterTest, ConversionChangesOnlyChineseCharactersAndKeepsTheLength) {
  const ChineseConverter converter;
  const Text mixed = u"Dezor加速器v2.1线路123: 电信-网通 (ms)";
  const Text traditional = converter.ToTraditional(mixed);
  EXPECT_EQ(traditional, u"Dezor加速器v2.1線路123: 電信-網通 (ms)");
  EXPECT_EQ(converter.ToSimplified(traditional), mixed);

  const Text supplementary = u"\U0002A6A5线\U0002A6A5";  // a surrogate pair is not split
  EXPECT_EQ(converter.ToTraditional(supplementary), u"\U0002A6A5線\U0002A6A5");
  EXPECT_EQ(converter.ToTraditional(u""), u"");
}

TEST(ChineseConverterTest, CaptionTextsRoundTripThroughTraditional) {
  for (const auto& table : {LoginWindowCaptionTable(), MainWindowCaptionTable()}) {
    for (const CaptionRow& row : table) {
      const Text traditional = ChineseConverter::TableToTraditional(row.simplified);
      // Conversion replaces characters one for one, so the length must hold before the way back is
      // compared. A mismatch ends the test at this row.
      ASSERT_EQ(traditional.size(), row.simplified.size());
      EXPECT_EQ(ChineseConverter::TableToSimplified(traditional), row.simplified)
          << TextToUtf8(row.simplified);
      EXPECT_EQ(ChineseConverter::TableToTraditional(row.english), row.english);
    }
  }
}

TEST(ChineseConverterTest, SystemMappingIsUsedOnlyWhenItPassesTheProbe) {
  struct Case {
    const char* name;
    ScriptedLocaleMap::Answer toTraditional;
    bool usesSystem;
    Text expected;  // ToTraditional(u"线路后")
  };
  // The probe is 体国, expected back as 體國. An unconverted, missing or longer answer fails it, and
  // the table then supplies 線路後. The last two pass it but spoil the real text, so usesSystem stays
  // true although the table's result is expected.
  const Case cases[] = {
      {"working mapping", ProbeThen(u"体国", u"體國", Marked), true, u"###"},
      {"returns the text unconverted", Unconverted, false, u"線路後"},
      {"fails", Fails, false, u"線路後"},
      {"returns another length", Longer, false, u"線路後"},
      {"passes the probe, later fails", ProbeThen(u"体国", u"體國", Fails), true, u"線路後"},
      {"passes the probe, later changes the length", ProbeThen(u"体国", u"體國", Longer), true,
       u"線路後"},
  };
  for (const auto& c : cases) {
    // Declared before the converter, which is given its address, so that it is destroyed after it.
    ScriptedLocaleMap system(c.toTraditional, Fails);
    const ChineseConverter converter(&system);
    EXPECT_EQ(converter.UsesSystemToTraditional(), c.usesSystem) << c.name;
    const int callsAfterProbe = system.calls;
    EXPECT_EQ(converter.ToTraditional(u"线路后"), c.expected) << c.name;
    // A mapping that passed the probe is asked exactly once per text, even when its answer is then
    // replaced by the table's. One that failed the probe is not asked again.
    EXPECT_EQ(system.calls - callsAfterProbe, c.usesSystem ? 1 : 0) << c.name;
  }
}

TEST(ChineseConverterTest, DirectionsAreProbedSeparately) {
  ScriptedLocaleMap system(Unconverted, ProbeThen(u"體國", u"体国", Marked));
  const ChineseConverter converter(&system);
  EXPECT_FALSE(converter.UsesSystemToTraditional());
  EXPECT_TRUE(converter.UsesSystemToSimplified());
  // The system would return 体 unchanged here, so 體 can only come from the table, while ## below
  // comes from the marked system answer.
  EXPECT_EQ(converter.ToTraditional(u"体"), u"體");
  EXPECT_EQ(converter.ToSimplified(u"線路"), u"##");
}

TEST(ChineseConverterTest, NoSystemMappingMeansTheTable) {
  const ChineseConverter converter(nullptr);
  EXPECT_FALSE(converter.UsesSystemToTraditional());
  EXPECT_EQ(converter.ToTraditional(u"体国发"), u"體國發");
  EXPECT_EQ(converter.ToSimplified(u"體國發"), u"体国发");
}

TEST(ChineseConverterTest, EmptyTextIsNotSentToTheSystem) {
  // Marked returns an empty text for an empty input, so the result alone could not tell whether
  // the system was asked; the call count does.
  ScriptedLocaleMap system(ProbeThen(u"体国", u"體國", Marked), Fails);
  const ChineseConverter converter(&system);
  const int callsAfterProbe = system.calls;
  EXPECT_EQ(converter.ToTraditional(u""), u"");
  EXPECT_EQ(system.calls, callsAfterProbe);
}

}  // namespace
}  // namespace dezor
