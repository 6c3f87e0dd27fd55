#include <gtest/gtest.h>

#include "core/base/TextNumber.h"
#include "core/l10n/ChineseConverter.h"
#include "core/session/Session.h"
#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/DateTimeValue.h"
#include "platform/sim/SimLocalClock.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

class ConnectionTextsTest : public ::testing::Test {
 protected:
  const Localizer& In(int language) {
    session_.UiLanguage = language;
    return localizer_;
  }

  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
};

TEST_F(ConnectionTextsTest, DialErrorsFollowTheErrorTableInBothLanguages) {
  struct Case {
    std::uint32_t error;
    Text english;
    Text chinese;
  };
  const Case cases[] = {
      {691, u"Error:691 Username or password cannot be verified", u"错误：691 用户名和密码无法验证"},
      {930, u"Error:930 cannot be authenticated", u"错误：930 服务器无法进行身份验证"},
      {619, u"Error:619 May your network to limit or the line fault",
       u"错误：619 可能您的网络有限制或此线路存在故障"},
      {800, u"Error:800 May your network to limit or the line fault",
       u"错误：800 可能您的网络有限制或此线路存在故障"},
      {633, u"Error:633 System fault, please open the client or restart the computer",
       u"错误：633 系统故障，请重新打开客户端或重新启动电脑"},
      {756, u"Error:756 System fault, please open the client or restart the computer",
       u"错误：756 系统故障，请重新打开客户端或重新启动电脑"},
      {720, u"Error:720 Unable to connect, please replace the line", u"错误：720 无法连接，请更换线路"},
      {769, u"Error:769 Unable to connect, please replace the line", u"错误：769 无法连接，请更换线路"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialErrorText(In(2), c.error), c.english) << c.error;
    EXPECT_EQ(DialErrorText(In(1), c.error), c.chinese) << c.error;
  }
}

TEST_F(ConnectionTextsTest, TheHelpMessageHasAHeadingAndSixItemsOneEmptyLineApart) {
  for (const int language : {1, 2}) {
    const Text message = ConnectHelpMessage(In(language));
    std::vector<Text> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = message.find(u"\r\n\r\n", start)) != Text::npos; start = at + 4) {
      parts.push_back(message.substr(start, at - start));
    }
    parts.push_back(message.substr(start));
    ASSERT_EQ(parts.size(), 7u) << language;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].substr(0, 2), Text(1, static_cast<char16_t>(u'0' + i)) + u"、");
    }
  }
  const Text chinese = ConnectHelpMessage(In(1));
  EXPECT_TRUE(chinese.starts_with(u"无法建立连接，请您尝试以下其中一种或多种操作:\r\n\r\n1、"));
  EXPECT_NE(chinese.find(u"再选择\"安全\",添加SYSTEM"), Text::npos);
  EXPECT_NE(ConnectHelpMessage(In(2)).find(u"c:\\windows\\system32\\logfiles\\wmi\\RTbackup"),
            Text::npos);
}

TEST_F(ConnectionTextsTest, FirstUseOfModeTwoAndTheDialStartFailure) {
  EXPECT_EQ(L2tpFirstUseMessage(In(2)),
            u"1、Setting L2TP parameters, please wait for 10 seconds\r\n\r\n"
            u"2、If there is a special problem, please restart your computer");
  EXPECT_EQ(DialStartFailureText(In(2), 623, u"cannot find the phonebook entry"),
            u"Error cole:623-cannot find the phonebook entry");
  EXPECT_EQ(DialStartFailureText(In(1), 623, u"找不到"), u"错误代码623-找不到");
}

TEST(TextToIntTest, AcceptsSignedDecimalsOnly) {
  struct Case {
    Text text;
    std::optional<int> value;
  };
  const Case cases[] = {{u"30", 30},          {u"180", 180},       {u"-5", -5},
                        {u"+7", 7},           {u"", std::nullopt}, {u" 30", std::nullopt},
                        {u"3x", std::nullopt}, {u"-", std::nullopt}, {u"2147483647", 2147483647},
                        {u"2147483648", std::nullopt}, {u"-2147483648", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << TextToUtf8(c.text);
}

TEST(DecimalTextTest, DigitsOfAnyWidthAndSignWithLeadingZeros) {
  EXPECT_EQ(DecimalText(0), u"0");
  EXPECT_EQ(DecimalText(7, 2), u"07");
  EXPECT_EQ(DecimalText(123, 2), u"123");
  EXPECT_EQ(DecimalText(-7, 3), u"-007");
  EXPECT_EQ(DecimalText(std::uint64_t{18446744073709551615u}), u"18446744073709551615");
  EXPECT_EQ(DecimalText(std::int64_t{-9223372036854775807 - 1}), u"-9223372036854775808");
  EXPECT_EQ(DecimalText(std::uint8_t{200}), u"200");  // a number, not a character
}

TEST(LocalClockTest, TheSimulatedClockMovesWithTheEventLoopAcrossMidnight) {
  sim::VirtualEventLoop loop;
  sim::SimLocalClock clock(loop, {2026, 12, 31, 23, 59, 59, 955});
  loop.AdvanceBy(90);
  const LocalDateTime now = clock.Now();
  EXPECT_EQ((std::array{now.year, now.month, now.day, now.hour, now.minute, now.second,
                        now.millisecond}),
            (std::array{2027, 1, 1, 0, 0, 0, 45}));
  // Days since 1899-12-30, the time of day as the fraction.
  EXPECT_DOUBLE_EQ(DateTimeValue({1899, 12, 31, 12, 0, 0, 0}), 1.5);
  EXPECT_DOUBLE_EQ(DateTimeValue({2000, 1, 1, 6, 0, 0, 0}), 36526.25);
}

}  // namespace
}  // namespace dezor
