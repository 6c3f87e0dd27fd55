/*
 * Drives the account check and the newer-version reminder directly, with scripted HTTP answers
 * standing in for the server. The check posts the session's credentials, falls back to the second
 * address when the first gives no answer, and turns the answer into an outcome with a message or a
 * balloon. It also writes to the session: the address that answered and the number of reminders
 * shown. These fields outlive a call, so looping tests copy the session or reset the count for
 * each case, except where the carry-over is what they test. The version reminder needs no HTTP and
 * works from the session alone.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountCheck.h"
#include "core/protocol/VersionReminder.h"
#include "core/session/Session.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kPrimaryUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/datecheckzelvo21.php";
// The fixture's fallback address with the script used for language 1; languages 2 and 3 insert _en
// or _tw before the extension.
constexpr char kFallbackUrl[] = "http://10.0.0.2:7000/sysadmin/useradmin/datecheckzelvo21.php";

class AccountCheckTest : public ::testing::Test {
 protected:
  // Addresses are host:port without a scheme. The UI language is left alone, so a test that
  // compares texts has to set it.
  AccountCheckTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:7000";
    session_.UserName = u"alice";
    session_.UserPassword = u"secret";
  }

  // Queues one answer on a fresh transport, so no request or leftover answer reaches the next
  // call. session_ does carry over, which lets repeated calls act as successive ticks of one
  // connection.
  AccountCheckResult Check(TextView answer) {
    ScriptedHttp http;
    http.Enqueue(ScriptedHttp::Body(Text(answer)));
    return RunAccountCheck(http, session_, localizer_);
  }

  // The localizer holds on to the session and the converter, so both must be declared, and thus
  // constructed, before it.
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
};

TEST_F(AccountCheckTest, SendsTheSessionCredentialsToTheLanguageVariantWithFallback) {
  const std::pair<int, const char*> cases[] = {
      {1, kFallbackUrl},
      {2, "http://10.0.0.2:7000/sysadmin/useradmin/datecheckzelvo21_en.php"},
      {3, "http://10.0.0.2:7000/sysadmin/useradmin/datecheckzelvo21_tw.php"},
  };
  // Language 1 uses the plain script name; the suffix must also survive the move to the fallback
  // address.
  for (const auto& [language, fallbackUrl] : cases) {
    ScriptedHttp http;
    Session session = session_;
    session.UiLanguage = language;
    Localizer localizer(session, converter_);
    // The timeout uses up the first address. The "x" is no known status word, yet it counts as an
    // answer and makes the fallback the current address.
    http.Enqueue(ScriptedHttp::Failure(HttpOutcome::Timeout));
    http.Enqueue(ScriptedHttp::Body(u"x"));

    RunAccountCheck(http, session, localizer);

    // Stops here on a wrong count, because the lines below index the second request.
    ASSERT_EQ(http.Requests().size(), 2u);
    EXPECT_EQ(http.Requests()[1].url, fallbackUrl);
    EXPECT_EQ(http.Requests()[1].body, "UserID=alice&Upassword=secret");
    EXPECT_EQ(http.Requests()[1].readTimeoutMs, 2000u);
    EXPECT_EQ(session.ControlServerAddress, u"10.0.0.2:7000");
  }
}

TEST_F(AccountCheckTest, NoAnswerOrEmptyAnswerChangesNothing) {
  ScriptedHttp http;  // nothing scripted: both addresses refuse
  // Starting from 1 instead of 0 reveals a wrong reset as well as a wrong increment.
  session_.ExpiryReminderCount = 1;
  EXPECT_EQ(RunAccountCheck(http, session_, localizer_).outcome, AccountCheckOutcome::NoAnswer);
  EXPECT_EQ(http.Requests().size(), 2u);
  const AccountCheckResult empty = Check(u"");
  EXPECT_EQ(empty.outcome, AccountCheckOutcome::NoAnswer);
  EXPECT_FALSE(empty.balloon.has_value());
  EXPECT_EQ(session_.ExpiryReminderCount, 1);
  // With no usable answer from either address, the primary stays current.
  EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
}

TEST_F(AccountCheckTest, StatusWordsDisconnectWithTheirMessageAndNoBalloon) {
  struct Case {
    const char16_t* answer;
    Text chinese;
    Text english;
  };
  // Messages are compared whole, including the two spaces in the English text for "error".
  const Case cases[] = {
      {u"expire", u"此帐户已过期，请及时充值后才能使用此功能",
       u"This account has expired, please recharge in time to use"},
      {u"useup", u"此帐户免费测试时间已经用完，请注册正式帐户",
       u"This account free test time has run out, please register normal account"},
      {u"error", u"此帐户存在错误，请联系客服人员",
       u"This account  exist error, please contact customer service"},
  };
  for (const Case& c : cases) {
    for (int language : {1, 2}) {
      SCOPED_TRACE(TextToUtf8(c.answer));
      session_.UiLanguage = language;
      session_.ExpiryReminderCount = 0;
      const AccountCheckResult result = Check(c.answer);
      EXPECT_EQ(result.outcome, AccountCheckOutcome::Disconnect);
      EXPECT_EQ(result.message, language == 2 ? c.english : c.chinese);
      EXPECT_EQ(result.statusLabel, language == 2 ? u"Disconnected" : u"已经断开");
      EXPECT_FALSE(result.balloon.has_value());
      // A disconnect must not use up one of the connection's reminders.
      EXPECT_EQ(session_.ExpiryReminderCount, 0);
    }
  }
}

TEST_F(AccountCheckTest, RemainingDaysReminderByLanguageMarkerAndCount) {
  struct Case {
    int language;
    const char16_t* answer;
    bool shown;
    Text text;  // when shown
  };
  // A reminder needs the marker of the current language followed by a whole decimal number that is
  // small enough: in English 3 is shown and 4 is not. Text before the marker is allowed, and so is
  // a negative count, as -1 shows. Language 0 gets the same texts as language 1. Fractions,
  // letters, a missing number and a number too large to hold all give no change.
  const Case cases[] = {
      {2, u"Your account remaind day:3", true,
       u"Your Account remaind day:3day,please top up in time"},
      {2, u"Your account remaind day:4", false, u""},
      {2, u"YOUR ACCOUNT REMAIND DAY:0", true,
       u"Your Account remaind day:0day,please top up in time"},  // case ignored
      {2, u"剩余天数:2", false, u""},               // the Chinese marker in English
      {1, u"剩余天数:2", true, u"您的帐户剩余天数为2天，请及时充值"},
      {1, u"剩余天数:30", false, u""},
      {1, u"Your account remaind day:2", false, u""},
      {3, u"剩餘天數:1", true, u"您的帳戶剩餘天數為1天，請及時充值"},
      {3, u"剩余天数:1", false, u""},               // Traditional expects its own marker
      {1, u"剩余天数:abc", false, u""},             // not a decimal count
      {1, u"剩余天数:", false, u""},
      {1, u"剩余天数:2.5", false, u""},
      {1, u"剩余天数:99999999999999999999999", false, u""},
      {1, u"剩余天数", false, u""},
      {0, u"有效期剩余天数:-1", true, u"您的帐户剩余天数为-1天，请及时充值"},
      {1, u"ok", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.answer));
    session_.UiLanguage = c.language;
    session_.ExpiryReminderCount = 0;
    const AccountCheckResult result = Check(c.answer);
    EXPECT_EQ(result.outcome,
              c.shown ? AccountCheckOutcome::Reminder : AccountCheckOutcome::NoChange);
    ASSERT_EQ(result.balloon.has_value(), c.shown);
    EXPECT_EQ(session_.ExpiryReminderCount, c.shown ? 1 : 0);
    // Without a balloon there is nothing to dereference below.
    if (!c.shown) continue;
    EXPECT_EQ(result.balloon->text, c.text);
    EXPECT_EQ(result.balloon->title,
              c.language == 2 ? u"Expired prompt" : c.language == 3 ? u"過期提醒" : u"过期提醒");
  }
}

// Calls one and two raise the count to 1 and 2; calls three and four find it at 2, show nothing
// and leave it there.
TEST_F(AccountCheckTest, ReminderShowsAtMostTwicePerConnection) {
  session_.UiLanguage = 1;
  std::vector<bool> shown;
  for (int tick = 0; tick < 4; ++tick) shown.push_back(Check(u"剩余天数:1").balloon.has_value());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(session_.ExpiryReminderCount, 2);

  // A new connection resets the count.
  session_.ExpiryReminderCount = 0;
  EXPECT_TRUE(Check(u"剩余天数:1").balloon.has_value());
}

TEST(VersionReminderTest, TwoBalloonsWhileANewerClientIsAnnouncedThenTheTimerStops) {
  ChineseConverter converter;
  struct Case {
    Text version;
    int language;
    bool balloons;
  };
  // Version 2.2 counts as newer than this client, 2.1 does not.
  const Case cases[] = {{u"2.2", 1, true}, {u"2.2", 2, true}, {u"2.1", 1, false}};
  for (const Case& c : cases) {
    // One session per case, kept across the three ticks, since the reminder must remember how far
    // it has got.
    Session session;
    session.ServerVersion = c.version;
    session.UiLanguage = c.language;
    Localizer localizer(session, converter);
    std::vector<bool> balloons;
    std::vector<bool> stops;
    for (int tick = 0; tick < 3; ++tick) {
      const VersionReminderTick result = RunVersionReminder(session, localizer);
      balloons.push_back(result.balloon.has_value());
      stops.push_back(result.stopTimer);
      if (result.balloon && c.language == 2) {
        EXPECT_EQ(result.balloon->title, u"Update Info");
        EXPECT_EQ(result.balloon->text,
                  u"There have been updated version, the old version may not be available, "
                  u"we strongly recommend that you download the latest version");
      } else if (result.balloon) {
        EXPECT_EQ(result.balloon->title, u"更新提示");
        EXPECT_EQ(result.balloon->text, u"已经有更新版本，强烈建议您下载最新版本");
      }
    }
    EXPECT_EQ(balloons, (std::vector<bool>{c.balloons, c.balloons, false}));
    // The stop comes on the third tick even for 2.1, where no balloon was shown, so it does not
    // depend on balloons having appeared.
    EXPECT_EQ(stops, (std::vector<bool>{false, false, true}));
  }
}

}  // namespace
}  // namespace dezor
