// Registration and password change against the reference control server over
// real HTTP, followed by logins with the resulting credentials.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountForms.h"
#include "core/protocol/LoginExchange.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/settings/SettingsStore.h"
#include "platform/native/HttplibClient.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystemFacts.h"
#include "integration/DemoRefServer.h"
#include "refserver/RefServer.h"

namespace dezor {
namespace {

using refserver::RefServer;
using refserver::RequestRecord;

// Submits the registration and password forms over HTTP, checks the outcome and message shown to
// the user, and proves the effect by logging in with the resulting credentials. Where a form goes
// depends on the fixture's session: before a login it reaches the primary listener through the
// profile's account-form host, after one the control server that login used. Logins that merely
// test credentials therefore run on sessions of their own. The request log confirms the listener,
// the fields and their order.
constexpr char kRegisterPathUtf8[] = "/sysadmin/useradmin/user_self_new_savezelvo21.php";
constexpr char kPasswordPathUtf8[] = "/sysadmin/useradmin/mypass_savezelvo21.php";

// The forms share session_, so a test that logs in with it changes where its later forms are sent.
class AccountFormsHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }
  void TearDown() override { server_->Stop(); }

  // Accounts registered or passwords changed in one test don't reach the next, as SetUp starts
  // another server each time. A test may call this again with other settings.
  void StartServer(std::vector<std::pair<std::string, std::string>> settings) {
    if (server_) server_->Stop();
    server_ = test::StartDemoRefServer(std::move(settings));
    test::PointProfileAt(profile_, *server_);
  }

  // Discovery and usercheck with a fresh session, as the login button runs them.
  UsercheckResult Login(Session& session, TextView user, TextView password) {
    // Bound to the session passed in, not to session_, so that language and texts follow the
    // session being logged in.
    Localizer localizer(session, converter_);
    const LoginForm form{Text(user), Text(password)};
    SetCredentialDigests(session, profile_, form);
    // Needed before usercheck, which takes the server's address from the session. The version gate
    // is left out, as these tests are about credentials.
    EXPECT_TRUE(RunDiscovery(http_, session, profile_, localizer).answered);
    return SendUsercheck(http_, session, localizer, store_, form);
  }

  // The rule names no listener, so it holds wherever the form is sent.
  void AddFault(const std::string& path, refserver::FaultKind kind) {
    refserver::FaultRule rule;
    rule.path = path;
    rule.kind = kind;
    server_->Faults().Add(rule);
  }

  // registry_ and facts_ supply the machine details sent after the typed fields, from usersid to
  // userosname in the log test below.
  RegistrationResult Register(const RegistrationForm& form) {
    return SubmitRegistration(http_, registry_, facts_, session_, profile_, localizer_, form,
                              /*vpnConnected=*/false);
  }
  PasswordChangeResult ChangePassword(const PasswordForm& form) {
    return SubmitPasswordChange(http_, session_, profile_, localizer_, form);
  }

  std::unique_ptr<RefServer> server_;
  ServiceProfile profile_;
  native::HttplibClient http_;
  Session session_;
  ChineseConverter converter_;
  // Follows session_.UiLanguage as it changes, which lets one test go through several languages.
  Localizer localizer_{session_, converter_};
  sim::SimRegistry registry_;
  sim::SimSystemFacts facts_;
  sim::SimDataProtection protection_{"alice"};
  SettingsStore store_{registry_, protection_};
};

// Fills in both password fields alike and a contact number; the remaining fields stay empty. The
// password is copied because it is used twice, while the name can be moved.
RegistrationForm NewAccount(Text name, Text password) {
  RegistrationForm form;
  form.UserID = std::move(name);
  form.Upassword = password;
  form.Upassword2 = password;
  form.User_QQ = u"10001";
  return form;
}

TEST_F(AccountFormsHttpTest, RegisteredAccountLogsIn) {
  // The blanks around the name are dropped before sending: the login below succeeds with plain
  // "newbie7".
  const RegistrationResult registered = Register(NewAccount(u" newbie7 ", u"fresh123"));
  EXPECT_EQ(registered.outcome, RegistrationOutcome::Registered);
  EXPECT_EQ(registered.message, u"注册成功");
  // Registering does not log in.
  EXPECT_FALSE(session_.LoggedIn);

  // A separate session, so the login shows that the server knows the account without relying on
  // anything the registration left in session_.
  Session session;
  const UsercheckResult login = Login(session, u"newbie7", u"fresh123");
  EXPECT_EQ(login.status, UsercheckStatus::Accepted);
  EXPECT_EQ(session.UserName, u"newbie7");
  // Before that login the form went to the account-form host.
  const std::vector<RequestRecord> records = server_->Log().Records();
  // Fatal, since the first record is read next. That record is the registration, because the
  // login's requests came after it.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].path, kRegisterPathUtf8);
  EXPECT_EQ(records[0].listener, "primary");
}

TEST_F(AccountFormsHttpTest, RegistrationAnswersShowTheirMessages) {
  struct Case {
    const char* what;
    Text name;
    int language;
    RegistrationOutcome outcome;
    Text message;
  };
  // "DEMO" collides with the existing "demo", so names differing only in letter case count as the
  // same. The 40-letter name brings out the general failure message instead of one about the name.
  const Case cases[] = {
      {"name taken, letter case ignored", u"DEMO", 1, RegistrationOutcome::NameTaken,
       u"用户名已经存在，请重新输入用户名"},
      {"name taken, in English", u"demo", 2, RegistrationOutcome::NameTaken,
       u"User name already exists, please re-enter a new name"},
      // Longer than the server takes: it answers its failure word.
      {"name the server refuses", Text(40, u'a'), 2, RegistrationOutcome::Failed,
       u"Registration failed, please try again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_.UiLanguage = c.language;
    const RegistrationResult result = Register(NewAccount(c.name, u"fresh123"));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.message);
  }
}

TEST_F(AccountFormsHttpTest, ClosedRegistrationAndNoAnswer) {
  // Replaces the server SetUp started, as the setting is passed at the start.
  StartServer({{"registration", "closed"}});
  const RegistrationResult closed = Register(NewAccount(u"newbie8", u"fresh123"));
  EXPECT_EQ(closed.outcome, RegistrationOutcome::RegistrationClosed);
  EXPECT_EQ(closed.message, u"已经停止注册功能，请联系客服");

  // The connection dropped without an answer, and an empty answer.
  AddFault(kRegisterPathUtf8, refserver::FaultKind::Drop);
  AddFault(kPasswordPathUtf8, refserver::FaultKind::Empty);
  const RegistrationResult unreachable = Register(NewAccount(u"newbie8", u"fresh123"));
  // Registration is still closed on this server, so Failed instead of RegistrationClosed shows
  // that the dropped connection decided the outcome.
  EXPECT_EQ(unreachable.outcome, RegistrationOutcome::Failed);
  EXPECT_EQ(unreachable.message, u"注册失败，请再试");
  const PasswordChangeResult noChange =
      ChangePassword(PasswordForm{u"demo", u"demo123", u"newpass1", u"newpass1"});
  // An empty answer is a failure too; it must not pass for a changed password.
  EXPECT_EQ(noChange.outcome, PasswordChangeOutcome::Failed);
  EXPECT_EQ(noChange.message, u"修改失败，请稍后再试");
}

TEST_F(AccountFormsHttpTest, ChangedPasswordLogsInAndTheOldOneNoLonger) {
  // After a login the form goes to the control server the login used.
  ASSERT_EQ(Login(session_, u"demo", u"demo123").status, UsercheckStatus::Accepted);

  // A refused change must leave the old password in force, since the next change still gives
  // "demo123" as the current one.
  const PasswordChangeResult wrong =
      ChangePassword(PasswordForm{u"demo", u"notmine1", u"newpass1", u"newpass1"});
  EXPECT_EQ(wrong.outcome, PasswordChangeOutcome::WrongCredentials);
  EXPECT_EQ(wrong.message, u"用户名或密码不对，请核对后再试");

  // The blanks in " demo" and "demo123 " are trimmed before sending; with them the credentials
  // would not match.
  const PasswordChangeResult changed =
      ChangePassword(PasswordForm{u" demo", u"demo123 ", u"newpass1", u"newpass1"});
  EXPECT_EQ(changed.outcome, PasswordChangeOutcome::Changed);
  EXPECT_EQ(changed.message, u"修改成功");
  // The running client keeps the credentials it logged in with.
  EXPECT_EQ(session_.UserPassword, u"demo123");

  Session again;
  // Discovery still succeeds here; it is usercheck that refuses the old password.
  EXPECT_EQ(Login(again, u"demo", u"demo123").status, UsercheckStatus::WrongCredentials);
  Session fresh;
  EXPECT_EQ(Login(fresh, u"demo", u"newpass1").status, UsercheckStatus::Accepted);

  const std::vector<RequestRecord> records = server_->Log().Records();
  std::vector<std::string> listeners;
  // The log also holds the discovery and usercheck requests of three logins, so the password forms
  // are picked out by path.
  for (const RequestRecord& record : records) {
    if (record.path == kPasswordPathUtf8) listeners.push_back(record.listener);
  }
  // Both the refused and the accepted change went to the control server. Without a login first
  // they would have gone to the primary listener, as the next test shows.
  EXPECT_EQ(listeners, (std::vector<std::string>{"control", "control"}));
}

TEST_F(AccountFormsHttpTest, RequestLogShowsTheFieldsInOrder) {
  // The blanks around the password must be gone in the log, and the password change below depends
  // on it too, giving "fresh123" as the current one.
  RegistrationForm form = NewAccount(u"newbie9", u" fresh123 ");
  form.User_True = u"张三";
  form.User_Address = u" 上海 ";
  ASSERT_EQ(Register(form).outcome, RegistrationOutcome::Registered);
  ASSERT_EQ(ChangePassword(PasswordForm{u"newbie9", u"fresh123", u"other456", u"other456"}).outcome,
            PasswordChangeOutcome::Changed);

  const std::vector<RequestRecord> records = server_->Log().Records();
  // With no login in this test, the two forms are the whole log. The check is fatal because the
  // loop indexes two expected rows.
  ASSERT_EQ(records.size(), 2u);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // Fields left empty are still sent, each in its place, as User_Mobile and Email_Address show.
  const Fields registration{
      {"UserID", "newbie9"},
      {"Upassword", "fresh123"},
      {"Upassword2", "fresh123"},
      {"User_True", "张三"},
      {"User_Mobile", ""},
      {"Email_Address", ""},
      {"User_QQ", "10001"},
      {"User_Address", "上海"},
      {"usersid", "S-1-5-21-1004336348-1177238915-682003330-1001"},
      {"usermac", "00-1A-2B-3C-4D-5E"},
      {"userpcname", "DEZOR-PC"},
      {"userosname", " (64)"},  // no product name in this registry
  };
  // Here Upassword is the current password, while Upassword1 and Upassword2 hold the new one
  // twice. In the registration form Upassword and Upassword2 are the pair.
  const Fields passwordChange{
      {"UserID", "newbie9"},
      {"Upassword", "fresh123"},
      {"Upassword1", "other456"},
      {"Upassword2", "other456"},
  };
  // In the order the forms were sent, which is also the order of the log.
  const std::pair<const char*, const Fields*> expected[] = {{kRegisterPathUtf8, &registration},
                                                            {kPasswordPathUtf8, &passwordChange}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].path);
    EXPECT_EQ(records[i].method, "POST");
    EXPECT_EQ(records[i].path, expected[i].first);
    EXPECT_EQ(records[i].listener, "primary");
    EXPECT_EQ(records[i].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(records[i].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    // Gathered into a list of pairs so that one comparison covers names, values, order and any
    // missing or extra field.
    Fields sent;
    for (const auto& field : records[i].form) sent.emplace_back(field.name, field.value);
    EXPECT_EQ(sent, *expected[i].second);
  }
}

}  // namespace
}  // namespace dezor
