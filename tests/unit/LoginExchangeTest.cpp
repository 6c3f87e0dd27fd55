/*
 * Exercises one login attempt against the control server, from the typed form to the session, the
 * saved settings and the texts for the status strip. The form is first checked as typed, then
 * trimmed for the digests and the request body, and the reply decides what follows: a rejection
 * yields a message and leaves the session as it was, while acceptance fills the session, builds
 * the web addresses and saves the login values. Scripted HTTP answers replace the network, and the
 * settings fixture supplies the store.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/LoginExchange.h"
#include "core/settings/SettingsKeys.h"
#include "platform/sim/ScriptedHttp.h"
#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kPrimaryUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php";

// Each test starts with a session that has server addresses but is not logged in, and with a form
// whose texts carry outer spaces and a tab, so that trimming, or the lack of it, shows in what is
// sent and stored.
class LoginExchangeTest : public SettingsStoreTest {
 protected:
  LoginExchangeTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:7000";
    session_.UserPeerIp = u"203.0.113.7";
    form_.userName = u" alice ";
    form_.password = u"secret\t";
  }

  UsercheckResult Send() { return SendUsercheck(http_, session_, localizer_, store_, form_); }

  ScriptedHttp http_;
  Session session_;
  ChineseConverter converter_;
  // Members are initialised in the order of declaration, so the session and the converter must
  // stay above the localizer built on them.
  Localizer localizer_{session_, converter_};
  LoginForm form_;
};

TEST_F(LoginExchangeTest, InputChecksTestTheTextsAsTyped) {
  struct Case {
    Text user, password;
    LoginInputProblem problem;
    Text message;
  };
  // With both fields empty only the user name is reported, so its check comes first.
  const Case cases[] = {
      {u"", u"", LoginInputProblem::EmptyUserName, u"账号不能为空"},
      {u"", u"x", LoginInputProblem::EmptyUserName, u"账号不能为空"},
      {u"bob", u"", LoginInputProblem::EmptyPassword, u"密码必须输入"},
      {u"   ", u" ", LoginInputProblem::None, u""},  // spaces pass
  };
  for (const Case& c : cases) {
    const LoginInputCheck check = CheckLoginInput({c.user, c.password}, localizer_);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.message, c.message);
  }
  // The localizer reads the session again for each message, so this change alone switches the
  // texts to English.
  session_.UiLanguage = 2;
  EXPECT_EQ(CheckLoginInput({u"", u""}, localizer_).message, u"The user name cannot be empty");
  EXPECT_EQ(CheckLoginInput({u"a", u""}, localizer_).message, u"Password cannot be empty");
}

TEST_F(LoginExchangeTest, DigestsAndTokenComeFromTheTrimmedTexts) {
  // Expected values computed independently from the UTF-8 bytes with md5sum:
  //   UserDigest     = md5(md5(user) + "kqvd")
  //   PasswordDigest = md5(md5(password) + "rumbe")
  //   ListViewToken  = first 8 of md5(md5(md5(user + password)) without its first 10)
  struct Case {
    LoginForm form;
    const char16_t* userDigest;
    const char16_t* passwordDigest;
    const char16_t* token;
  };
  // User name and password are joined with nothing between them after trimming, so the first token
  // starts from the hash of alicesecret.
  const Case cases[] = {
      {LoginForm{u" alice ", u"secret\t"}, u"1d00e049d7dd622cd3ad7e88d9351288",
       u"84755a19a0e51732f99d946cc2c80309", u"30af4034"},
      // Non-ASCII input is hashed as UTF-8.
      {LoginForm{u"\t张三 ", u" 密码"}, u"b7653b9def557c286d6f6190ef5a1cb5",
       u"cb485afc774aa2f243823ed7bc59ea4b", u"65caae2b"},
      // The demo account's token as the control server computes it.
      {LoginForm{u"demo", u"demo123"}, u"11f7b4a920ef5f7a3dab844b6f1913b4",
       u"e1d673cc57893a4a1b6047f3c6196f65", u"3bbed32f"},
  };
  // The expected digests hold for the values of a default-built profile; changing those defaults
  // means computing the digests again.
  ServiceProfile profile;
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.form.userName));
    // The session is shared by the rows, so each call must overwrite all three values left by the
    // row before.
    SetCredentialDigests(session_, profile, c.form);
    EXPECT_EQ(session_.UserDigest, c.userDigest);
    EXPECT_EQ(session_.PasswordDigest, c.passwordDigest);
    EXPECT_EQ(session_.ListViewToken, c.token);
  }
}

TEST_F(LoginExchangeTest, SendsTheTrimmedFieldsInOrderToTheLanguageVariant) {
  struct Case {
    int language;
    const char* url;
  };
  const Case cases[] = {
      {0, kPrimaryUrl},
      {2, "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21_en.php"},
      {3, "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21_tw.php"},
  };
  for (const Case& c : cases) {
    ScriptedHttp http;
    // Each row works on its own copy of the session. It also needs its own localizer, because
    // localizer_ would go on reading the language from session_.
    Session session = session_;
    session.UiLanguage = c.language;
    Localizer localizer(session, converter_);
    http.Enqueue(ScriptedHttp::Body(u"ok"));
    SendUsercheck(http, session, localizer, store_, form_);
    // Stops the test here if no request was made, since the lines below index the first one.
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(http.Requests()[0].url, c.url);
    EXPECT_EQ(http.Requests()[0].body, "UserID=alice&Upassword=secret");
    EXPECT_EQ(http.Requests()[0].readTimeoutMs, 2000u);
  }

  // Three spaces pass the input check and go out as an empty user name.
  form_.userName = u"   ";
  http_.Enqueue(ScriptedHttp::Body(u"error"));
  Send();
  EXPECT_EQ(http_.Requests().at(0).body, "UserID=&Upassword=secret");
}

TEST_F(LoginExchangeTest, RejectionsShowTheirMessageAndChangeNothing) {
  struct Case {
    HttpResponse answer;
    UsercheckStatus status;
    Text chinese;
    Text english;
  };
  // An empty body and a time-out both count as no answer and share one message; the three status
  // words each have their own.
  const Case cases[] = {
      {ScriptedHttp::Body(u""), UsercheckStatus::NoAnswer,
       u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试",
       u"network quality is poor, please try connecting again or try again later"},
      {ScriptedHttp::Failure(HttpOutcome::Timeout), UsercheckStatus::NoAnswer,
       u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试",
       u"network quality is poor, please try connecting again or try again later"},
      {ScriptedHttp::Body(u"error"), UsercheckStatus::WrongCredentials, u"用户名或密码错误",
       u"The user name or password is incorrect"},
      {ScriptedHttp::Body(u"expire"), UsercheckStatus::Expired,
       u"此帐户已过期，请及时充值后才能使用此功能",
       u"This account has expired, please recharge in time to use"},
      {ScriptedHttp::Body(u"useup"), UsercheckStatus::UsedUp,
       u"此帐户免费测试时间已经用完，请注册正式帐户",
       u"This account free test time has run out, please register normal account"},
  };
  for (const Case& c : cases) {
    for (int language : {1, 2}) {
      SCOPED_TRACE(TextToUtf8(c.chinese));
      ScriptedHttp http;
      Session session = session_;
      session.UiLanguage = language;
      Localizer localizer(session, converter_);
      http.Enqueue(c.answer);  // a retry on the fallback is refused

      const UsercheckResult result = SendUsercheck(http, session, localizer, store_, form_);

      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.message, language == 2 ? c.english : c.chinese);
      EXPECT_FALSE(session.LoggedIn);
      // The name was typed into the form but reaches the session only with an accepted login.
      EXPECT_TRUE(session.UserName.empty());
      EXPECT_TRUE(session.AccountInfoText.empty());
      EXPECT_TRUE(session.HelpUrl.empty());
      // The flag is absent, not zero: a rejected login does not write it, whereas an accepted one
      // without remembering stores 0.
      EXPECT_FALSE(User(setting::kSavePassword).has_value());
    }
  }
}

TEST_F(LoginExchangeTest, StatusWordsAreComparedWithTheWholeBodyExactly) {
  // These differ from a status word by a capital, a line end, a leading space or a full stop. None
  // of them matches, so each is taken as account text and the login is accepted.
  for (const char16_t* text : {u"Error", u"error\r\n", u" expire", u"useup."}) {
    ScriptedHttp http;
    Session session = session_;
    http.Enqueue(ScriptedHttp::Body(text));
    EXPECT_EQ(SendUsercheck(http, session, localizer_, store_, form_).status,
              UsercheckStatus::Accepted)
        << TextToUtf8(text);
    EXPECT_EQ(session.AccountInfoText, text);
  }
}

TEST_F(LoginExchangeTest, AcceptedLoginSetsTheSessionAddressesAndStatusStrip) {
  // The answers are tied to their addresses: the primary server cannot be reached, so only the
  // retry on the fallback server can log in. Both use the Traditional path because the language is
  // 3.
  http_.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21_tw.php",
                  ScriptedHttp::Failure(HttpOutcome::ConnectFailed));
  http_.AnswerUrl("http://10.0.0.2:7000/sysadmin/useradmin/usercheckzelvo21_tw.php",
                  ScriptedHttp::Body(u"有效期至2025-07-01，剩余30天"));
  session_.UiLanguage = 3;

  const UsercheckResult result = Send();

  EXPECT_EQ(result.status, UsercheckStatus::Accepted);
  EXPECT_TRUE(result.message.empty());
  EXPECT_TRUE(session_.LoggedIn);
  EXPECT_EQ(session_.UserName, u"alice");
  EXPECT_EQ(session_.UserPassword, u"secret");
  EXPECT_EQ(session_.AccountInfoText, u"有效期至2025-07-01，剩余30天");
  // The retry answered, so the web addresses are on the fallback server.
  EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.2:7000");
  // The table holds pointers into the session, so the loop reads what the login stored. The
  // expected paths carry no language suffix, even though the login itself went to the Traditional
  // variant.
  const std::pair<const Text*, const char16_t*> urls[] = {
      {&session_.PasswordChangeUrl, u"/sysadmin/useradmin/mypass_savezelvo21.php"},
      {&session_.RegisterUrl, u"/sysadmin/useradmin/user_self_new_savezelvo21.php"},
      {&session_.RechargeUrl, u"/sysadmin/useradmin/reckon_new_savezelvo21.php"},
      {&session_.HelpUrl, u"/rtclient/help.htm"},
      {&session_.FaqUrl, u"/rtclient/qa.htm"},
      {&session_.UserNoticeUrl, u"/rtclient/user.htm"},
      {&session_.NewsUrl, u"/rtclient/gg.htm"},
  };
  for (const auto& [url, path] : urls) EXPECT_EQ(*url, Text(u"http://10.0.0.2:7000") + path);
  // Traditional Chinese converts only the prefix; the account text stays verbatim.
  EXPECT_EQ(result.userLabel, u"用戶名：alice  有效期至2025-07-01，剩余30天");
  EXPECT_EQ(result.statusLabel, u"未連接");
  // The address shown is the session's UserPeerIp, which the fixture set beforehand; the login
  // answer does not contain it.
  EXPECT_EQ(result.localIpLabel, u"本地IP為：203.0.113.7");
}

TEST_F(LoginExchangeTest, EnglishStatusStrip) {
  session_.UiLanguage = 2;
  http_.Enqueue(ScriptedHttp::Body(u"Valid until 2025-07-01, 30 days left"));
  const UsercheckResult result = Send();
  // English keeps the full-width colon and the two spaces before the account text.
  EXPECT_EQ(result.userLabel, u"UserName：alice  Valid until 2025-07-01, 30 days left");
  EXPECT_EQ(result.statusLabel, u"Disconnected");
  EXPECT_EQ(result.localIpLabel, u"Local IP：203.0.113.7");
}

TEST_F(LoginExchangeTest, AcceptedLoginRemembersTheInputsAsTypedWhenAsked) {
  form_.rememberPassword = true;
  form_.autoDial = true;
  // This is a position in the language list and not the session's UiLanguage, which is still unset
  // here. It is stored as the text 2, unlike the two numeric flags.
  form_.languageIndex = 2;
  http_.Enqueue(ScriptedHttp::Body(u"ok"));

  EXPECT_TRUE(Send().loginValuesSaved);

  EXPECT_EQ(User(setting::kSavePassword), Flag(1));
  EXPECT_EQ(User(setting::kSaveAutoDial), Flag(1));
  EXPECT_EQ(User(setting::kSaveLang), Str(u"2"));
  // The stored name keeps its outer spaces, although the request and the session use the trimmed
  // one.
  EXPECT_EQ(User(setting::kUserName), Str(u" alice "));
  // The password is never stored in the clear; it reads back as typed.
  EXPECT_NE(User(setting::kPassword), Str(u"secret\t"));
  const LoginValuesRead read = store_.LoadLoginValues();
  ASSERT_TRUE(read.password.has_value());
  EXPECT_EQ(read.password->text, u"secret\t");
}

TEST_F(LoginExchangeTest, NotRememberingKeepsEarlierValuesButClearsTheFlag) {
  // Sets up what an earlier remembered login would have left behind.
  SetUser(setting::kUserName, Str(u"previous"));
  SetUser(setting::kSavePassword, Flag(1));
  http_.Enqueue(ScriptedHttp::Body(u"ok"));

  EXPECT_TRUE(Send().loginValuesSaved);

  EXPECT_EQ(User(setting::kSavePassword), Flag(0));
  EXPECT_EQ(User(setting::kSaveAutoDial), Flag(0));
  EXPECT_EQ(User(setting::kSaveLang), Str(u"0"));
  EXPECT_EQ(User(setting::kUserName), Str(u"previous"));
  // The name is still stored, as the line above shows, but loading withholds it while the flag is
  // 0.
  EXPECT_FALSE(store_.LoadLoginValues().userName.has_value());
}

TEST_F(LoginExchangeTest, RegistryFailureDoesNotStopTheLogin) {
  // Makes writing under the user key fail. Saving comes second to logging in, so only
  // loginValuesSaved may report the failure.
  registry_.FailWrites(keys_.user);
  form_.rememberPassword = true;
  http_.Enqueue(ScriptedHttp::Body(u"ok"));

  const UsercheckResult result = Send();

  EXPECT_EQ(result.status, UsercheckStatus::Accepted);
  EXPECT_FALSE(result.loginValuesSaved);
  EXPECT_TRUE(session_.LoggedIn);
}

TEST_F(LoginExchangeTest, ErrorThenCorrectRetryLogsIn) {
  // Answers are used up in order. The word error is a real answer and must not cause a retry on
  // the fallback server, or the first attempt would already consume the ok meant for the second.
  http_.Enqueue(ScriptedHttp::Body(u"error"));
  http_.Enqueue(ScriptedHttp::Body(u"ok"));
  EXPECT_EQ(Send().status, UsercheckStatus::WrongCredentials);
  EXPECT_FALSE(session_.LoggedIn);
  EXPECT_EQ(Send().status, UsercheckStatus::Accepted);
  EXPECT_TRUE(session_.LoggedIn);
}

}  // namespace
}  // namespace dezor
