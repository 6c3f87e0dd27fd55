/*
 * Checks the caption tables of the login and main windows and the rules that pick and apply a
 * language. The tables are compared row by row with a second copy written out here. The language
 * tests follow the path of a choice: a saved text becomes a start index, the index is given to
 * ChangeLanguage, and that sets Session::UiLanguage and returns the captions to show. An index is
 * the position in the language box, while UiLanguage is one higher, and 0 means that no change has
 * run yet.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/l10n/CaptionTables.h"
#include "core/l10n/LanguageChoice.h"
#include "core/l10n/Localizer.h"

namespace dezor {
namespace {

// One row as written in this test, kept apart from the product's CaptionRow so that an accidental
// edit of a table shows up as a difference.
struct ExpectedRow {
  Text control, simplified, english;
};

// The captions as the product defines them, row by row.
const std::vector<ExpectedRow> kExpectedLoginWindow = {
    {u"Caption", u"Dezor v2.1", u"Dezor Network Game Client v2.1"},
    {u"sLabel1", u"用户名:", u"UserName:"},
    {u"sLabel2", u"密  码:", u"Password:"},
    {u"sLabel3", u"语  言:", u"Language:"},
    {u"chkpass", u"记住密码", u"save pass"},
    {u"sButton1", u"注册用户", u"Register"},
    {u"sButton2", u"充值续费", u"Top Up"},
    {u"sButton3", u"官方网站", u"Website"},
    {u"sButton4", u"联系客服", u"Service QQ"},
    {u"btn_login", u"登  录", u"Login"},
    {u"btn_exit", u"关  闭", u"Cancel"},
    {u"Label3", u"欢迎使用Dezor v2.1", u"Welcome to use Dezor Network Game Client v2.1"},
    {u"sGroupBox1", u"登录", u"Login"},
};

// The order is part of the expectation, since rows are compared by position. A caption added to
// the product table needs its row at the same place here.
const std::vector<ExpectedRow> kExpectedMainWindow = {
    {u"Caption", u"Dezor v2.1", u"Dezor Network Game Client v2.1"},
    {u"sLabel2", u"地区:", u"Area:"},
    {u"sLabel3", u"线路:", u"Line:"},
    {u"sLabel4", u"模式:", u"Mode:"},
    {u"sLabel5", u"游戏名称:", u"GameName:"},
    {u"sLabel6", u"线路区域:", u"LineArea:"},
    {u"sLabel7", u"游戏区服:", u"GameClass:"},
    {u"addgame", u"选择游戏", u"SelectGame"},
    {u"gamenameinfo", u"请选择游戏", u"please select game"},
    {u"sTabSheet1", u"游戏加速", u"GameSpeed"},
    {u"sTabSheet2", u"综合应用", u"TotalApp"},
    {u"rb_pptp", u"模式一", u"Mode1"},
    {u"rb_lp2p", u"模式二", u"Mode2"},
    {u"rb_mod3", u"模式三", u"Mode3"},
    {u"rb_mod4", u"模式四", u"Mode4"},
    {u"routetype", u"全部游戏", u"global"},
    {u"sCheckBox1", u"增强加密", u"128bit Encryption"},
    {u"btn_speed", u"批量测速", u"Bat Speed"},
    {u"cesu", u"单个测速", u"Speed test"},
    {u"statuslabel", u"未连接", u"Disconnected"},
    {u"protocollabel", u"连接方式: 自动", u"Mode: auto"},
    {u"vt1.Columns[0]", u"线路名称", u"Line name"},
    {u"vt1.Columns[1]", u"延时(ms)", u"Delay(ms)"},
    {u"vt1.Columns[2]", u"在线率", u"Online rate"},
    {u"vt1.Columns[3]", u"模式二", u"Mode2"},
    {u"N2", u"用户管理", u"User Management"},
    {u"N11", u"注册用户", u"Register"},
    {u"N3", u"充值续费", u"Top Up"},
    {u"N4", u"修改密码", u"Update Password"},
    {u"H1", u"使用帮助", u"Help"},
    {u"V1", u"使用教程", u"Tutorial"},
    {u"A1", u"常见问题", u"FAQ"},
    {u"N12", u"用户须知", u"Readme"},
    {u"N13", u"新闻公告", u"News"},
    {u"N1", u"关于", u"About"},
    {u"O1", u"刷新线路", u"Refresh line"},
    {u"N14", u"刷新线路", u"Refresh line"},
    {u"N15", u"高级设置", u"Advanced settings"},
    {u"viewlog", u"查看日志", u"View log"},
    {u"fastestline", u"连接最快线路", u"Connect fastest"},
    {u"fastestline2", u"连接最快线路", u"Connect fastest"},
    {u"quality", u"连接质量", u"Connection quality"},
    {u"quality2", u"连接质量", u"Connection quality"},
    {u"N16", u"高级设置", u"Advanced settings"},
    {u"N17", u"单个测速", u"Speed test"},
    {u"N18", u"启动加速", u"Connect"},
    {u"N19", u"复制线路名称", u"copy line name"},
    {u"N9", u"显示主界面", u"Show Main Window"},
    {u"N7", u"退出", u"Exit"},
    {u"N8", u"关于", u"About"},
    {u"btn_conn", u"启动加速", u"Connect"},
    {u"btn_disconn", u"停止加速", u"Disconnect"},
    {u"linenamesearch", u"搜索", u"Search"},
};

// Compares by position, and names the row number when a control differs or the control when one of
// its captions does.
void ExpectTable(std::span<const CaptionRow> table, const std::vector<ExpectedRow>& expected) {
  // Ends this helper when the sizes differ, so the loop cannot index past the shorter table. It
  // does not end the calling test, which still goes on to its next table.
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table[i].control, expected[i].control) << "row " << i;
    EXPECT_EQ(table[i].simplified, expected[i].simplified) << TextToUtf8(expected[i].control);
    EXPECT_EQ(table[i].english, expected[i].english) << TextToUtf8(expected[i].control);
  }
}

// True if the text holds a character of the main block of Chinese ideographs, U+4E00 to U+9FFF.
// Full-width punctuation lies outside that range and is not reported.
bool HasChinese(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
  }
  return false;
}

TEST(CaptionTablesTest, TablesHoldEveryRowOfBothWindows) {
  ExpectTable(LoginWindowCaptionTable(), kExpectedLoginWindow);
  ExpectTable(MainWindowCaptionTable(), kExpectedMainWindow);
}

TEST(CaptionTablesTest, ControlsAreUniqueAndColumnsInTheirLanguage) {
  for (const auto& table : {LoginWindowCaptionTable(), MainWindowCaptionTable()}) {
    // Created anew for each table because a control name has to be unique only within its window:
    // Caption, sLabel2 and sLabel3 occur in both.
    std::set<std::u16string_view> controls;
    for (const CaptionRow& row : table) {
      EXPECT_TRUE(controls.insert(row.control).second) << TextToUtf8(Text(row.control));
      EXPECT_FALSE(HasChinese(row.english)) << TextToUtf8(Text(row.control));
    }
    // The first row of either table is the window's own caption, and it has to agree with the
    // application title constants.
    EXPECT_EQ(table[0].control, kWindowCaptionControl);
    EXPECT_EQ(table[0].simplified, kApplicationTitleChinese);
    EXPECT_EQ(table[0].english, kApplicationTitleEnglish);
  }
}

// --- Language change ---

std::optional<Text> CaptionOf(const std::vector<AppliedCaption>& captions,
                              std::u16string_view control) {
  // Returns the first match. An absent control gives nullopt, which compares unequal to any
  // expected text, so a missing caption fails the check instead of being read.
  for (const auto& c : captions) {
    if (c.control == control) return c.caption;
  }
  return std::nullopt;
}

TEST(LanguageChoiceTest, ChangeSetsLanguageAndTitleByIndex) {
  struct Case {
    std::optional<int> index;
    int uiLanguage;
    Text title;
  };
  // Indices 0 to 2 map to UiLanguage 1 to 3. An index past the end, such as 7, is treated like 0
  // and selects Simplified Chinese. Traditional Chinese shows the same title as Simplified because
  // this title has no Chinese characters to convert.
  const Case cases[] = {
      {0, 1, u"Dezor v2.1"},
      {1, 2, u"Dezor Network Game Client v2.1"},
      {2, 3, u"Dezor v2.1"},
      {7, 1, u"Dezor v2.1"},  // any other index
  };
  const ChineseConverter converter;
  for (const auto& c : cases) {
    // A new session per case, so that a UiLanguage left by the case before cannot pass for a
    // change.
    Session session;
    const auto applied = ChangeLanguage(session, c.index, converter);
    ASSERT_TRUE(applied.has_value()) << *c.index;
    EXPECT_EQ(applied->uiLanguage, c.uiLanguage) << *c.index;
    EXPECT_EQ(session.UiLanguage, c.uiLanguage) << *c.index;
    EXPECT_EQ(applied->applicationTitle, c.title) << *c.index;
    EXPECT_EQ(applied->loginWindowCaptions.size(), LoginWindowCaptionTable().size());
    EXPECT_EQ(applied->mainWindowCaptions.size(), MainWindowCaptionTable().size());
  }
}

TEST(LanguageChoiceTest, ChangeWithoutSelectionDoesNothing) {
  const ChineseConverter converter;
  // A negative index counts as no selection, unlike an index that is too large. The session starts
  // with language 2, so a reset to any default would be noticed.
  for (const std::optional<int> index : {std::optional<int>(), std::optional<int>(-1)}) {
    Session session;
    session.UiLanguage = 2;
    EXPECT_FALSE(ChangeLanguage(session, index, converter).has_value());
    EXPECT_EQ(session.UiLanguage, 2);
  }
}

TEST(LanguageChoiceTest, ChangeAppliesTheColumnOfTheLanguage) {
  const ChineseConverter converter;
  Session session;
  // Three changes on one session: each result keeps its own captions, so the earlier ones stay
  // valid for comparison after the language has moved on.
  const auto simplified = ChangeLanguage(session, 0, converter);
  const auto english = ChangeLanguage(session, 1, converter);
  const auto traditional = ChangeLanguage(session, 2, converter);
  ASSERT_TRUE(simplified && english && traditional);

  // Groups the table of one window with its captions in three languages. The pointers lead into
  // the three results above, which live until the end of the test.
  struct Window {
    std::span<const CaptionRow> table;
    const std::vector<AppliedCaption>* simplified;
    const std::vector<AppliedCaption>* english;
    const std::vector<AppliedCaption>* traditional;
  };
  const Window windows[] = {
      {LoginWindowCaptionTable(), &simplified->loginWindowCaptions,
       &english->loginWindowCaptions, &traditional->loginWindowCaptions},
      {MainWindowCaptionTable(), &simplified->mainWindowCaptions, &english->mainWindowCaptions,
       &traditional->mainWindowCaptions},
  };
  for (const Window& w : windows) {
    // Captions come back in table order, one for each row, which is what allows the same index to
    // be used for the table and for the results.
    for (std::size_t i = 0; i < w.table.size(); ++i) {
      const CaptionRow& row = w.table[i];
      EXPECT_EQ((*w.simplified)[i].control, row.control);
      EXPECT_EQ((*w.simplified)[i].caption, row.simplified);
      EXPECT_EQ((*w.english)[i].caption, row.english);
      // There is no Traditional column in the table: the expected text is the Simplified one put
      // through the converter.
      EXPECT_EQ((*w.traditional)[i].caption, converter.ToTraditional(row.simplified));
    }
  }
  // A few captions spelled out in Traditional Chinese.
  EXPECT_EQ(CaptionOf(traditional->loginWindowCaptions, u"btn_login"), u"登  錄");
  EXPECT_EQ(CaptionOf(traditional->loginWindowCaptions, u"sLabel3"), u"語  言:");
  EXPECT_EQ(CaptionOf(traditional->loginWindowCaptions, u"Label3"), u"歡迎使用Dezor v2.1");
  EXPECT_EQ(CaptionOf(traditional->mainWindowCaptions, u"vt1.Columns[0]"), u"線路名稱");
  EXPECT_EQ(CaptionOf(traditional->mainWindowCaptions, u"sTabSheet2"), u"綜合應用");
  EXPECT_EQ(CaptionOf(traditional->mainWindowCaptions, u"N7"), u"退出");
}

// A working system mapping that also upper-cases Latin letters, to show which texts
// pass through the conversion.
class UpperCasingLocaleMap final : public LocaleMapPort {
 public:
  // Takes the built-in table's conversion and then raises a to z. A text that went through the
  // converter is recognised by its capitals: "Dezor v2.1" becomes "DEZOR V2.1".
  std::optional<Text> MapToTraditional(TextView text) override {
    Text mapped = ChineseConverter::TableToTraditional(text);
    for (char16_t& c : mapped) {
      // The arithmetic is done in int, hence the cast back to char16_t.
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return mapped;
  }
  // Returns its input unchanged, since these tests convert only towards Traditional Chinese.
  std::optional<Text> MapToSimplified(TextView text) override { return Text(text); }
};

TEST(LanguageChoiceTest, TraditionalConvertsTheSimplifiedColumnAndNeverTheEnglishOne) {
  // Declared before the converter, which is given its address and uses it in both changes below.
  UpperCasingLocaleMap system;
  const ChineseConverter converter(&system);
  Session session;
  const auto english = ChangeLanguage(session, 1, converter);
  const auto traditional = ChangeLanguage(session, 2, converter);
  ASSERT_TRUE(english && traditional);
  // Lower-case letters that survive here prove that the English title and captions bypassed the
  // converter.
  EXPECT_EQ(english->applicationTitle, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(CaptionOf(english->loginWindowCaptions, u"chkpass"), u"save pass");
  EXPECT_EQ(CaptionOf(english->mainWindowCaptions, u"gamenameinfo"), u"please select game");
  EXPECT_EQ(traditional->applicationTitle, u"DEZOR V2.1");  // the title is converted too
  EXPECT_EQ(CaptionOf(traditional->loginWindowCaptions, u"Label3"), u"歡迎使用DEZOR V2.1");
}

// --- Toggle and start ---

TEST(LanguageChoiceTest, DoubleClickTogglesBetweenSimplifiedAndEnglish) {
  struct Case {
    std::optional<int> selected;
    int next;
  };
  // Only index 0 leads to English. Index 1, index 2 and an empty selection all lead to 0, so
  // Traditional Chinese is not part of the toggle.
  const Case cases[] = {{0, 1}, {1, 0}, {2, 0}, {std::nullopt, 0}};
  for (const auto& c : cases) EXPECT_EQ(ToggledLanguageIndex(c.selected), c.next);

  // From Traditional Chinese a double click leads back to Simplified Chinese.
  const ChineseConverter converter;
  Session session;
  ASSERT_TRUE(ChangeLanguage(session, 2, converter));
  ASSERT_TRUE(ChangeLanguage(session, ToggledLanguageIndex(2), converter));
  EXPECT_EQ(session.UiLanguage, 1);
}

TEST(LanguageChoiceTest, StartRuleForTheSavedLanguage) {
  struct Case {
    Text saved;
    std::optional<int> selected;
    bool runChange;
  };
  // Three outcomes are told apart. Text that is no decimal number selects entry 0 without running
  // a change. A number from 0 to 2 selects its entry and runs the change. A number outside that
  // range, however long, clears the selection but still asks for the change. Leading zeros are
  // accepted, so "01" is 1, while a leading blank is not.
  const Case cases[] = {
      {u"", 0, false},  // missing or empty: design captions stay
      {u"0", 0, true},
      {u"1", 1, true},
      {u"2", 2, true},
      {u"01", 1, true},
      {u"3", std::nullopt, true},  // outside 0..2: no selection
      {u"-1", std::nullopt, true},
      {u"99999999999999999999999", std::nullopt, true},
      {u"abc", 0, false},  // not a decimal number: ignored
      {u"1a", 0, false},
      {u" 1", 0, false},
      {u"-", 0, false},
      {u"１", 0, false},  // a full-width digit is not a decimal digit here
  };
  for (const auto& c : cases) {
    const LanguageStart start = StartLanguage(c.saved);
    EXPECT_EQ(start.selectedIndex, c.selected) << TextToUtf8(c.saved);
    EXPECT_EQ(start.runLanguageChange, c.runChange) << TextToUtf8(c.saved);
  }
}

TEST(LanguageChoiceTest, StartThenChangeLeavesTheExpectedLanguage) {
  struct Case {
    Text saved;
    int uiLanguage;
    Text message;  // Localize(u"未连接", u"Disconnected") afterwards
  };
  // UiLanguage stays 0 in two ways: for "" and "abc" no change is run, and for "7" the change runs
  // without a selection and does nothing. Language 0 shows the Simplified text, the same as
  // language 1.
  const Case cases[] = {
      {u"", 0, u"未连接"},
      {u"abc", 0, u"未连接"},
      {u"7", 0, u"未连接"},
      {u"0", 1, u"未连接"},
      {u"1", 2, u"Disconnected"},
      {u"2", 3, u"未連接"},
  };
  const ChineseConverter converter;
  for (const auto& c : cases) {
    Session session;
    const LanguageStart start = StartLanguage(c.saved);
    // The result is not needed here; what counts is the language that the change leaves in the
    // session, which the Localizer below reads.
    if (start.runLanguageChange) ChangeLanguage(session, start.selectedIndex, converter);
    EXPECT_EQ(session.UiLanguage, c.uiLanguage) << TextToUtf8(c.saved);
    EXPECT_EQ(Localizer(session, converter).Localize(u"未连接", u"Disconnected"), c.message)
        << TextToUtf8(c.saved);
  }
}

}  // namespace
}  // namespace dezor
