// Discovery, login and the account check against the reference control server
// over real HTTP, as the client sends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountCheck.h"
#include "core/protocol/LoginExchange.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/protocol/VersionGate.h"
#include "core/settings/SettingsStore.h"
#include "platform/native/HttplibClient.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"
#include "integration/DemoRefServer.h"
#include "refserver/RefServer.h"

namespace dezor {
namespace {

using refserver::FaultKind;
using refserver::FaultRule;
using refserver::RefServer;
using refserver::RequestRecord;

// Drives discovery, the version gate, usercheck and the account check through a real HTTP client,
// then checks what the session holds and what the server logged. Discovery must come first in a
// login: it writes the control and fallback addresses into the session, and usercheck sends to
// them. The account check reads the same addresses along with the stored name and password, so one
// test fills these in by hand. Fault rules on a path and a listener force the failures, and the
// request log shows which listener was asked, in what order and with which fields.
constexpr char kNetcheck[] = "/sysadmin/useradmin/netcheckzelvo21.php";

// A text shorter than the prefix compares unequal, because substr cuts its count to what is there.
bool StartsWith(TextView text, TextView prefix) { return text.substr(0, prefix.size()) == prefix; }

// GoogleTest builds a new fixture for each test, so session, registry and server start afresh.
// Loops inside one test have to clear the state they reuse themselves.
class AccountExchangesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }
  void TearDown() override { server_->Stop(); }

  // Can be called again within a test to change the server's settings. The profile is pointed at
  // the new server after the start; without that, discovery would still use the addresses of the
  // stopped one.
  void StartServer(std::vector<std::pair<std::string, std::string>> settings) {
    // The first call, from SetUp, finds no server yet. Later calls stop the running one before its
    // pointer is replaced.
    if (server_) server_->Stop();
    server_ = test::StartDemoRefServer(std::move(settings));
    test::PointProfileAt(profile_, *server_);
  }

  // Both helpers give host and port in the form the session stores, so tests can compare them
  // directly with ControlServerAddress and FallbackServerAddress.
  Text ControlAddress() const { return Utf8ToText(server_->ControlAddress()); }
  Text FallbackAddress() const {
    return HostAndPort(u"127.0.0.1", static_cast<std::uint16_t>(server_->Ports().fallback));
  }

  // The login button after the input checks: digests, discovery, version gate
  // and usercheck.
  UsercheckResult Login(TextView user, TextView password) {
    const LoginForm form{Text(user), Text(password)};
    SetCredentialDigests(session_, profile_, form);
    // EXPECT rather than ASSERT here, since GoogleTest's fatal assertions can't be used in a
    // function that returns a value. After a failure the login goes on and the caller's checks may
    // fail too.
    EXPECT_TRUE(RunDiscovery(http_, session_, profile_, localizer_).answered);
    EXPECT_EQ(ApplyVersionGate(session_, localizer_).outcome,
              VersionGateOutcome::ProceedWithLogin);
    return SendUsercheck(http_, session_, localizer_, store_, form);
  }

  // An empty listener makes the rule hold on whichever listener receives the path, which the
  // empty-answer test at the end relies on. A named one leaves the other listeners working, so
  // failover can be seen.
  void AddFault(const std::string& path, const std::string& listener, FaultKind kind) {
    FaultRule rule;
    rule.path = path;
    rule.listener = listener;
    rule.kind = kind;
    server_->Faults().Add(rule);
  }

  std::unique_ptr<RefServer> server_;
  ServiceProfile profile_;
  native::HttplibClient http_;
  Session session_;
  ChineseConverter converter_;
  // Reads session_ when a text is needed, so setting session_.UiLanguage or assigning a new
  // Session changes its texts. It must be declared after session_ and converter_, as members are
  // built in order of declaration.
  Localizer localizer_{session_, converter_};
  sim::SimRegistry registry_;
  sim::SimDataProtection protection_{"alice"};
  SettingsStore store_{registry_, protection_};
};

TEST_F(AccountExchangesTest, DiscoveryFromThePrimarySetsTheServiceValues) {
  const DiscoveryResult result = RunDiscovery(http_, session_, profile_, localizer_);

  ASSERT_TRUE(result.answered);
  EXPECT_EQ(session_.UserPeerIp, u"127.0.0.1");
  EXPECT_EQ(session_.BypassIp, u"127.0.0.1");
  EXPECT_EQ(session_.ServerVersion, u"2.1");
  EXPECT_FALSE(session_.UpdateForced);
  EXPECT_TRUE(session_.GameModeOffered);
  EXPECT_TRUE(session_.IpChangeOffered);
  // The update link carries the primary listener's port, not the control server's.
  EXPECT_EQ(session_.UpdateUrl, u"http://127.0.0.1:" +
                                    Utf8ToText(std::to_string(server_->Ports().primary)) +
                                    u"/download/dezor-setup.htm");
  EXPECT_EQ(session_.ControlServerAddress, ControlAddress());
  EXPECT_EQ(session_.FallbackServerAddress, FallbackAddress());
}

TEST_F(AccountExchangesTest, DiscoveryFallsBackWhenThePrimaryIsDownOrAnswersEmpty) {
  // A dropped connection, an empty answer and an HTTP 500 all have to count as no answer from the
  // primary.
  for (FaultKind kind : {FaultKind::Drop, FaultKind::Empty, FaultKind::Http500}) {
    SCOPED_TRACE(refserver::FaultKindName(kind));
    // Clears the previous round's fault and log; otherwise the count of two records below would
    // grow with each round.
    server_->Reset();
    // A fresh session keeps addresses found in an earlier round from satisfying the checks.
    Session session;
    AddFault(kNetcheck, "primary", kind);

    ASSERT_TRUE(RunDiscovery(http_, session, profile_, localizer_).answered);

    // The two addresses swap roles: the fallback that answered becomes the control server, and the
    // usual control server becomes the fallback.
    EXPECT_EQ(session.ControlServerAddress, FallbackAddress());
    EXPECT_EQ(session.FallbackServerAddress, ControlAddress());
    EXPECT_EQ(session.ServerVersion, u"2.1");
    const std::vector<RequestRecord> records = server_->Log().Records();
    // One request to each host: the primary is not tried a second time before the fallback.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].listener, "primary");
    EXPECT_EQ(records[1].listener, "fallback");
  }
}

TEST_F(AccountExchangesTest, BothDiscoveryHostsSilentEndsTheAttemptWithAMessage) {
  AddFault(kNetcheck, "primary", FaultKind::Drop);
  AddFault(kNetcheck, "fallback", FaultKind::Empty);
  session_.UiLanguage = 2;
  const DiscoveryResult result = RunDiscovery(http_, session_, profile_, localizer_);
  EXPECT_FALSE(result.answered);
  EXPECT_EQ(result.message,
            u"network quality is poor, please try connecting again or try again later");
  // A failed discovery leaves no control address behind.
  EXPECT_TRUE(session_.ControlServerAddress.empty());
}

TEST_F(AccountExchangesTest, VersionGateFollowsTheAnnouncedVersion) {
  struct Case {
    std::string version, mode;
    VersionGateOutcome outcome;
  };
  // The same version goes on to the login. For a newer one the mode decides: with 2.2, mode 3
  // forces the update and mode 1 offers it.
  const Case cases[] = {
      {"2.1", "0", VersionGateOutcome::ProceedWithLogin},
      {"2.2", "3", VersionGateOutcome::ForcedUpdate},
      {"2.2", "1", VersionGateOutcome::OfferUpdate},
  };
  for (const Case& c : cases) {
    StartServer({{"version", c.version}, {"updatemode", c.mode}});
    Session session;
    ASSERT_TRUE(RunDiscovery(http_, session, profile_, localizer_).answered);
    // The gate must work with the session discovery has just filled, so the localizer is bound to
    // that one and not to the fixture's.
    Localizer localizer(session, converter_);
    EXPECT_EQ(ApplyVersionGate(session, localizer).outcome, c.outcome) << c.version << c.mode;
  }
}

TEST_F(AccountExchangesTest, EveryDemoAccountStateLogsInOrShowsItsMessage) {
  struct Case {
    const char16_t* user;
    const char16_t* password;
    UsercheckStatus status;
    // The whole message for a refused login, but just the start of the account text for an
    // accepted one, because what follows there depends on the account's remaining time.
    Text messageOrTextStart;
  };
  // The account "faulty" logs in here without complaint; it is the account check, tested further
  // down, that disconnects it.
  const Case cases[] = {
      {u"demo", u"demo123", UsercheckStatus::Accepted, u"有效期至"},
      {u"soon", u"soon123", UsercheckStatus::Accepted, u"有效期至"},
      {u"faulty", u"faulty123", UsercheckStatus::Accepted, u"有效期至"},
      {u"crowded", u"crowded123", UsercheckStatus::Accepted, u"有效期至"},
      {u"demo", u"wrong", UsercheckStatus::WrongCredentials, u"用户名或密码错误"},
      {u"expired", u"expired123", UsercheckStatus::Expired,
       u"此帐户已过期，请及时充值后才能使用此功能"},
      {u"useup", u"useup123", UsercheckStatus::UsedUp,
       u"此帐户免费测试时间已经用完，请注册正式帐户"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.user));
    // Without this, LoggedIn from an accepted case would carry over into the refused ones. The
    // object is assigned in place because localizer_ stays bound to it.
    session_ = Session();
    const UsercheckResult result = Login(c.user, c.password);
    EXPECT_EQ(result.status, c.status);
    if (c.status == UsercheckStatus::Accepted) {
      EXPECT_TRUE(session_.LoggedIn);
      EXPECT_EQ(session_.UserName, c.user);
      EXPECT_TRUE(StartsWith(session_.AccountInfoText, c.messageOrTextStart))
          << TextToUtf8(session_.AccountInfoText);
      EXPECT_EQ(result.userLabel, u"用户名：" + Text(c.user) + u"  " + session_.AccountInfoText);
      EXPECT_EQ(session_.HelpUrl, u"http://" + ControlAddress() + u"/rtclient/help.htm");
    } else {
      EXPECT_FALSE(session_.LoggedIn);
      EXPECT_EQ(result.message, c.messageOrTextStart);
    }
  }
}

TEST_F(AccountExchangesTest, AccountTextsComeInTheSessionLanguage) {
  const std::pair<int, Text> cases[] = {
      {2, u"Valid until "}, {3, u"有效期至"}};
  for (const auto& [language, start] : cases) {
    session_ = Session();
    // Set before the login, since the language also selects the server page that is asked:
    // language 2 posts to the "_en" page.
    session_.UiLanguage = language;
    ASSERT_EQ(Login(u"demo", u"demo123").status, UsercheckStatus::Accepted);
    EXPECT_TRUE(StartsWith(session_.AccountInfoText, start));
    // The start "有效期至" is written the same in simplified and traditional Chinese, so it can't tell
    // the two apart. "剩餘" can, being the traditional form.
    if (language == 3) {
      EXPECT_NE(session_.AccountInfoText.find(u"剩餘"), Text::npos);
    }
  }
}

TEST_F(AccountExchangesTest, AccountCheckOfEachDemoAccount) {
  struct Case {
    const char16_t* user;
    const char16_t* password;
    int language;
    AccountCheckOutcome outcome;
    Text shown;  // the message of a disconnect, the balloon text of a reminder
  };
  // "soon" appears in three languages to cover each wording of the reminder. "expired", "useup"
  // and the wrong password would be refused at login, yet the check must still end a running
  // connection for them.
  const Case cases[] = {
      {u"demo", u"demo123", 1, AccountCheckOutcome::NoChange, u""},
      {u"soon", u"soon123", 1, AccountCheckOutcome::Reminder, u"您的帐户剩余天数为2天，请及时充值"},
      {u"soon", u"soon123", 2, AccountCheckOutcome::Reminder,
       u"Your Account remaind day:2day,please top up in time"},
      {u"soon", u"soon123", 3, AccountCheckOutcome::Reminder, u"您的帳戶剩餘天數為2天，請及時充值"},
      {u"faulty", u"faulty123", 2, AccountCheckOutcome::Disconnect,
       u"This account  exist error, please contact customer service"},
      {u"expired", u"expired123", 1, AccountCheckOutcome::Disconnect,
       u"此帐户已过期，请及时充值后才能使用此功能"},
      {u"useup", u"useup123", 1, AccountCheckOutcome::Disconnect,
       u"此帐户免费测试时间已经用完，请注册正式帐户"},
      {u"demo", u"wrong", 1, AccountCheckOutcome::Disconnect, u"此帐户存在错误，请联系客服人员"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.user) + " " + std::to_string(c.language));
    // Filled by hand instead of through Login, because accounts that usercheck refuses could not
    // reach the check that way.
    Session session;
    session.UiLanguage = c.language;
    session.ControlServerAddress = ControlAddress();
    session.FallbackServerAddress = FallbackAddress();
    session.UserName = c.user;
    session.UserPassword = c.password;
    Localizer localizer(session, converter_);

    const AccountCheckResult result = RunAccountCheck(http_, session, localizer);

    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == AccountCheckOutcome::Disconnect) {
      EXPECT_EQ(result.message, c.shown);
    }
    if (c.outcome == AccountCheckOutcome::Reminder) {
      // Fatal, so that the balloon is not dereferenced when it is absent.
      ASSERT_TRUE(result.balloon.has_value());
      EXPECT_EQ(result.balloon->text, c.shown);
    }
  }
}

TEST_F(AccountExchangesTest, RecordedRequestsShowEachExchangesFieldsInOrder) {
  session_.UiLanguage = 2;
  // The blanks around the name are there to be trimmed: both POSTs below must carry "demo".
  ASSERT_EQ(Login(u"  demo ", u"demo123").status, UsercheckStatus::Accepted);
  RunAccountCheck(http_, session_, localizer_);

  const std::vector<RequestRecord> records = server_->Log().Records();
  // Fatal, because the loops below index the three expected rows and records 1 and 2.
  ASSERT_EQ(records.size(), 3u);
  struct Expected {
    std::string method, path, userAgent;
  };
  // Discovery identifies itself with another user agent than the two form posts. Language 2 gives
  // both posts their "_en" paths.
  const Expected expected[] = {
      {"GET", kNetcheck, "iisuser_class"},
      {"POST", "/sysadmin/useradmin/usercheckzelvo21_en.php",
       "Mozilla/3.0 (compatible; Indy Library)"},
      {"POST", "/sysadmin/useradmin/datecheckzelvo21_en.php",
       "Mozilla/3.0 (compatible; Indy Library)"},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].path);
    EXPECT_EQ(records[i].method, expected[i].method);
    EXPECT_EQ(records[i].path, expected[i].path);
    EXPECT_EQ(records[i].userAgent, expected[i].userAgent);
    EXPECT_EQ(records[i].accept, "text/html, */*");
  }
  EXPECT_EQ(records[0].listener, "primary");
  EXPECT_TRUE(records[0].query.empty());
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(records[i].listener, "control");
    EXPECT_EQ(records[i].contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(records[i].form.size(), 2u);
    EXPECT_EQ(records[i].form[0].name, "UserID");
    EXPECT_EQ(records[i].form[0].value, "demo");  // trimmed
    EXPECT_EQ(records[i].form[1].name, "Upassword");
    EXPECT_EQ(records[i].form[1].value, "demo123");
  }
}

TEST_F(AccountExchangesTest, UsercheckRetriesOnTheFallbackWhenTheControlServerFails) {
  // The fault sits on the control listener alone, so discovery and the fallback still answer.
  AddFault("/sysadmin/useradmin/usercheckzelvo21.php", "control", FaultKind::Http500);

  EXPECT_EQ(Login(u"demo", u"demo123").status, UsercheckStatus::Accepted);

  // The session moves over to the server that answered, and the help link is built from the new
  // address.
  EXPECT_EQ(session_.ControlServerAddress, FallbackAddress());
  EXPECT_EQ(session_.HelpUrl, u"http://" + FallbackAddress() + u"/rtclient/help.htm");
  const std::vector<RequestRecord> records = server_->Log().Records();
  // Discovery, the failed usercheck on the control server, then the repeat on the fallback.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].listener, "control");
  EXPECT_EQ(records[2].listener, "fallback");
}

TEST_F(AccountExchangesTest, EmptyUsercheckAnswerIsNoAnswer) {
  // No listener is named, so the fallback answers empty as well and the retry can't rescue the
  // login.
  AddFault("/sysadmin/useradmin/usercheckzelvo21.php", "", FaultKind::Empty);
  const UsercheckResult result = Login(u"demo", u"demo123");
  EXPECT_EQ(result.status, UsercheckStatus::NoAnswer);
  EXPECT_EQ(result.message, u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试");
  EXPECT_FALSE(session_.LoggedIn);
}

}  // namespace
}  // namespace dezor
