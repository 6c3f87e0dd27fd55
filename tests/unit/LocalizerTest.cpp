/*
 * Checks how the number in a session's UiLanguage selects the text shown to the user and the
 * server path requested. Both choices are tested as free functions with the language passed in,
 * and then through a Localizer, which takes the language from the Session it was built on. A
 * counting system mapping sits under the converter to show when conversion really runs.
 */
#include <gtest/gtest.h>

#include "core/l10n/Localizer.h"

namespace dezor {
namespace {

// A working system mapping that counts how often it converts.
class CountingLocaleMap final : public LocaleMapPort {
 public:
  std::optional<Text> MapToTraditional(TextView text) override {
    // Counts first and then answers from the built-in table, so a test gets a real conversion as
    // well as the count.
    ++traditionalCalls;
    return ChineseConverter::TableToTraditional(text);
  }
  std::optional<Text> MapToSimplified(TextView text) override {
    return ChineseConverter::TableToSimplified(text);
  }
  int traditionalCalls = 0;
};

TEST(LocalizerTest, MessageRuleChoosesByLanguage) {
  struct Case {
    int uiLanguage;
    Text expected;
  };
  const Case cases[] = {
      {0, u"未连接, 请选择线路"},  // before any language is applied: as Simplified
      {1, u"未连接, 请选择线路"},
      {2, u"Disconnected, please select a line"},
      {3, u"未連接, 請選擇線路"},
      {-1, u"未连接, 请选择线路"},  // unknown codes behave as Simplified
      {4, u"未连接, 请选择线路"},
  };
  const ChineseConverter converter;
  for (const auto& c : cases) {
    EXPECT_EQ(Localize(c.uiLanguage, converter, u"未连接, 请选择线路",
                       u"Disconnected, please select a line"),
              c.expected)
        << c.uiLanguage;
  }
}

TEST(LocalizerTest, TraditionalIsConvertedOnEveryMessageAndEnglishNever) {
  CountingLocaleMap system;
  const ChineseConverter converter(&system);
  // If the converter did not use the system mapping, the counter would stand still and the counts
  // below would prove nothing.
  ASSERT_TRUE(converter.UsesSystemToTraditional());
  Session session;
  const Localizer localizer(session, converter);

  session.UiLanguage = 3;
  // Calls made while the converter was being built are left out by measuring from here.
  const int callsAfterProbe = system.traditionalCalls;
  EXPECT_EQ(localizer.Localize(u"线路", u"line"), u"線路");
  EXPECT_EQ(localizer.Localize(u"线路", u"line"), u"線路");
  // The same text twice gives two calls, so no converted message is kept for reuse.
  EXPECT_EQ(system.traditionalCalls - callsAfterProbe, 2);

  session.UiLanguage = 2;  // read again on every call
  // The English text holds a Chinese character on purpose: a stray conversion would change it and
  // show in the result.
  EXPECT_EQ(localizer.Localize(u"线路", u"line 线"), u"line 线");
  EXPECT_EQ(system.traditionalCalls - callsAfterProbe, 2);
}

TEST(LocalizerTest, EndpointVariantsInsertTheLanguageBeforePhp) {
  struct Case {
    int uiLanguage;
    Text basePath, expected;
  };
  const Text usercheck = u"/sysadmin/useradmin/usercheckzelvo21.php";
  const Case cases[] = {
      {0, usercheck, usercheck},
      {1, usercheck, usercheck},
      {2, usercheck, u"/sysadmin/useradmin/usercheckzelvo21_en.php"},
      {3, usercheck, u"/sysadmin/useradmin/usercheckzelvo21_tw.php"},
      {2, u"/php.php/vpnlistdezor21.php", u"/php.php/vpnlistdezor21_en.php"},  // the last one
      {3, u"/no/extension", u"/no/extension"},
      {2, u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageVariantPath(c.uiLanguage, c.basePath), c.expected)
        << c.uiLanguage << " " << TextToUtf8(c.basePath);
  }

  Session session;
  const ChineseConverter converter;
  const Localizer localizer(session, converter);
  session.UiLanguage = 3;
  EXPECT_EQ(localizer.EndpointPath(usercheck), u"/sysadmin/useradmin/usercheckzelvo21_tw.php");
}

}  // namespace
}  // namespace dezor
