/*
 * Tests the rules behind the registration and password forms without their dialogs. A submission
 * first runs local checks, which stop at the first failure and return a message and the field to
 * focus; only a form that passes is posted. The post goes once to one address, the session's own
 * after a login and the account-form host before it, and the whole answer body decides the
 * outcome. Messages follow the session's language at the time of the call, so tests switch it
 * between submissions. Local refusals must leave the scripted transport without any request.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountForms.h"
#include "platform/sim/ScriptedHttp.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSystemFacts.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

// The two addresses a login stores in the session. Their host differs from the account-form host,
// so a recorded URL tells which source was used.
constexpr char kRegisterAfterLogin[] =
    "http://10.0.0.1:80/sysadmin/useradmin/user_self_new_savezelvo21.php";
constexpr char kPasswordAfterLogin[] =
    "http://10.0.0.1:80/sysadmin/useradmin/mypass_savezelvo21.php";

// A registration that passes every local check.
RegistrationForm GoodRegistration() {
  RegistrationForm form;
  // The blanks must be trimmed before the letters-and-digits check, or this form would be refused.
  form.UserID = u" bob7 ";
  form.Upassword = u"secret1";
  form.Upassword2 = u"secret1";
  // The only contact field filled in, which satisfies the rule that at least one is needed.
  form.User_QQ = u" 12345 ";
  return form;
}

PasswordForm GoodPasswordChange() {
  // In order: user name, old password, new password, confirmation. The blanks around the name and
  // the old password are there to be trimmed; the last two must match exactly as typed.
  return PasswordForm{u"bob7 ", u" old", u"newpass1", u"newpass1"};
}

// Holds everything a submission needs. Tests that check several languages or answers replace the
// transport, and some also the session, with local ones, so that nothing carries over between
// runs.
class AccountFormsTest : public ::testing::Test {
 protected:
  AccountFormsTest() {
    profile_.AccountFormHost = u"forms.dezor.example";
    profile_.AccountFormPort = 8000;
    // Where the registration looks up the Windows product name it reports. Key, registry view and
    // value name must all match what the code under test reads, or the name would be missing from
    // the posted body.
    const RegistryKey currentVersion{RegistryRoot::LocalMachine,
                                     u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                     RegistryView::Native};
    // The Chinese characters make the body test cover UTF-8 percent-encoding of a machine fact,
    // not just of typed fields.
    registry_.Set(currentVersion, u"ProductName", Text(u"Windows 7 旗舰版"));
  }

  // Submits as if disconnected; tests of the connection refusal call the underlying functions
  // themselves.
  RegistrationResult Register(const RegistrationForm& form) {
    return SubmitRegistration(http_, registry_, facts_, session_, profile_, localizer_, form,
                              /*vpnConnected=*/false);
  }
  PasswordChangeResult ChangePassword(const PasswordForm& form) {
    return SubmitPasswordChange(http_, session_, profile_, localizer_, form);
  }
  // Mimics what a login leaves in the session. No request is made, so the recorded URLs hold only
  // form posts.
  void LogIn() {
    session_.LoggedIn = true;
    session_.RegisterUrl = Utf8ToText(kRegisterAfterLogin);
    session_.PasswordChangeUrl = Utf8ToText(kPasswordAfterLogin);
  }

  ScriptedHttp http_;
  sim::SimRegistry registry_;
  sim::SimSystemFacts facts_;
  Session session_;
  ServiceProfile profile_;
  ChineseConverter converter_;
  // Must stay below session_ and converter_, which it refers to and which have to be constructed
  // first.
  Localizer localizer_{session_, converter_};
};

TEST_F(AccountFormsTest, RegistrationChecksStopAtTheFirstFailureInOrder) {
  struct Case {
    const char* what;
    // Edits a valid form and may set the connection flag, which is passed beside the form because
    // it is not part of it.
    void (*change)(RegistrationForm&, bool& connected);
    AccountFormField focus;
    Text chinese;
    Text english;
  };
  // The cases follow the order of the checks: connection, name present, name characters, password
  // length, confirmation present, both equal, one contact. Several break a later rule too, so the
  // expected message proves which check comes first. For example "bob_7" with password "1" must
  // report the name, and a differing confirmation without any contact must report the mismatch.
  const Case cases[] = {
      {"connected, before any field is looked at",
       [](RegistrationForm& f, bool& connected) {
         // Empties all fields as well, so any check made before the connection would report a
         // field instead.
         f = {};
         connected = true;
       },
       AccountFormField::None, u"请您断开连接后进行操作", u"Please disconnect before you operate"},
      {"everything empty: the user name first", [](RegistrationForm& f, bool&) { f = {}; },
       AccountFormField::UserID, u"用户名不能为空", u"The user name cannot be empty"},
      {"user name of blanks", [](RegistrationForm& f, bool&) { f.UserID = u" \t "; },
       AccountFormField::UserID, u"用户名不能为空", u"The user name cannot be empty"},
      {"Chinese character in the name", [](RegistrationForm& f, bool&) { f.UserID = u"bob张"; },
       AccountFormField::UserID, u"用户名只能为字母和数字或两者的组合",
       u"User name can only be letters and numbers or a combination of the two"},
      {"blank inside the name", [](RegistrationForm& f, bool&) { f.UserID = u"bob 7"; },
       AccountFormField::UserID, u"用户名只能为字母和数字或两者的组合",
       u"User name can only be letters and numbers or a combination of the two"},
      {"underscore, and a short password after it",
       [](RegistrationForm& f, bool&) {
         f.UserID = u"bob_7";
         f.Upassword = u"1";
       },
       AccountFormField::UserID, u"用户名只能为字母和数字或两者的组合",
       u"User name can only be letters and numbers or a combination of the two"},
      {"five characters and a trimmed blank",
       [](RegistrationForm& f, bool&) { f.Upassword = f.Upassword2 = u"12345 "; },
       AccountFormField::Upassword, u"密码至少6位", u"Need at least 6"},
      {"empty password, empty confirmation",
       [](RegistrationForm& f, bool&) { f.Upassword = f.Upassword2 = u""; },
       AccountFormField::Upassword, u"密码至少6位", u"Need at least 6"},
      {"confirmation of blanks", [](RegistrationForm& f, bool&) { f.Upassword2 = u"   "; },
       AccountFormField::Upassword2, u"确认密码不能为空", u"Confirm Password can not be empty"},
      {"leading blank only in the password",
       [](RegistrationForm& f, bool&) { f.Upassword = u" secret1"; },
       AccountFormField::Upassword, u"输入的二次密码不一致",
       u"The two input password do not match"},
      {"different confirmation, no contact",
       [](RegistrationForm& f, bool&) {
         // Seven characters, like the password, so the length and the presence checks pass and
         // only the comparison fails.
         f.Upassword2 = u"secret2";
         f.User_QQ.clear();
       },
       AccountFormField::Upassword, u"输入的二次密码不一致",
       u"The two input password do not match"},
      {"all five contact fields blank",
       [](RegistrationForm& f, bool&) {
         // One blank in each field: a field of blanks counts as empty, and the focus goes to the
         // first of the five.
         f.User_True = f.User_Mobile = f.Email_Address = f.User_QQ = f.User_Address = u" ";
       },
       AccountFormField::User_True, u"联系信息至少要填写一项",
       u"The above 4 at least need to fill in 1"},
  };
  for (const Case& c : cases) {
    for (const int language : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
      ScriptedHttp http;
      // A fresh session with its own localizer keeps the language of one run out of the next. The
      // registry and the system facts are shared, since a refused form has no use for them.
      Session session;
      session.UiLanguage = language;
      Localizer localizer(session, converter_);
      RegistrationForm form = GoodRegistration();
      bool connected = false;
      // Applied to a new valid form each time, so cases cannot affect one another.
      c.change(form, connected);

      const RegistrationResult result =
          SubmitRegistration(http, registry_, facts_, session, profile_, localizer, form, connected);

      EXPECT_EQ(result.outcome, RegistrationOutcome::Refused);
      EXPECT_EQ(result.focus, c.focus);
      EXPECT_EQ(result.message, language == 2 ? c.english : c.chinese);
      // The checks run before anything is sent, so a refusal must leave no request at all.
      EXPECT_TRUE(http.Requests().empty());
    }
  }
}

TEST_F(AccountFormsTest, PasswordChecksStopAtTheFirstFailureInOrder) {
  struct Case {
    const char* what;
    void (*change)(PasswordForm&);
    AccountFormField focus;
    Text chinese;
    Text english;
  };
  // Here the order is name, old password, length of the new one, confirmation present, both equal.
  // In the old-password case the new password "1" is also too short, but the old one is reported.
  // "12345\t" is six characters typed and five once the tab is trimmed. A confirmation with a
  // trailing blank is a mismatch, and the focus goes to the new password rather than to the
  // confirmation.
  const Case cases[] = {
      {"everything empty: the user name first", [](PasswordForm& f) { f = {}; },
       AccountFormField::UserID, u"用户名不能为空", u"The user name cannot be empty"},
      {"Chinese character in the name", [](PasswordForm& f) { f.UserID = u"张三"; },
       AccountFormField::UserID, u"用户名只能为字母和数字或两者的组合",
       u"User name can only be letters and numbers or a combination of the two"},
      {"underscore in the name", [](PasswordForm& f) { f.UserID = u"a_b"; },
       AccountFormField::UserID, u"用户名只能为字母和数字或两者的组合",
       u"User name can only be letters and numbers or a combination of the two"},
      {"old password of blanks, new one short",
       [](PasswordForm& f) {
         f.Upassword = u"  ";
         f.Upassword1 = u"1";
       },
       AccountFormField::Upassword, u"旧密码不能为空", u"Password cannot be empty"},
      {"five characters and a trimmed blank",
       [](PasswordForm& f) { f.Upassword1 = f.Upassword2 = u"12345\t"; },
       AccountFormField::Upassword1, u"新密码至少6位", u"Need at least 6"},
      {"confirmation empty", [](PasswordForm& f) { f.Upassword2 = u""; },
       AccountFormField::Upassword2, u"确认密码不能为空", u"Confirm Password can not be empty"},
      {"trailing blank only in the confirmation",
       [](PasswordForm& f) { f.Upassword2 = u"newpass1 "; }, AccountFormField::Upassword1,
       u"输入的二次密码不一致", u"The two input password do not match"},
  };
  for (const Case& c : cases) {
    // Language 0 must give the same Chinese texts as language 1 does elsewhere; 2 is English.
    for (const int language : {0, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
      ScriptedHttp http;
      Session session;
      session.UiLanguage = language;
      Localizer localizer(session, converter_);
      PasswordForm form = GoodPasswordChange();
      c.change(form);

      const PasswordChangeResult result =
          SubmitPasswordChange(http, session, profile_, localizer, form);

      EXPECT_EQ(result.outcome, PasswordChangeOutcome::Refused);
      EXPECT_EQ(result.focus, c.focus);
      EXPECT_EQ(result.message, language == 2 ? c.english : c.chinese);
      // Neither of the two forms may contact the server while a check fails.
      EXPECT_TRUE(http.Requests().empty());
    }
  }
}

// Calls the checks directly, so no transport is involved. The expected texts are written out
// instead of converted here, which pins the characters the converter produces.
TEST_F(AccountFormsTest, CheckMessagesInTraditionalChinese) {
  session_.UiLanguage = 3;
  RegistrationForm registration = GoodRegistration();
  // The hyphen is neither letter nor digit, so the name check refuses it.
  registration.UserID = u"a-b";
  EXPECT_EQ(CheckRegistrationForm(false, localizer_, registration).message,
            u"用戶名隻能為字母和數字或兩者的組合");
  registration = GoodRegistration();
  registration.User_QQ.clear();
  EXPECT_EQ(CheckRegistrationForm(false, localizer_, registration).message,
            u"聯系信息至少要填寫一項");
  // The form still lacks a contact, yet the connection message wins because that check comes
  // first.
  EXPECT_EQ(CheckRegistrationForm(/*vpnConnected=*/true, localizer_, registration).message,
            u"請您斷開連接後進行操作");

  PasswordForm change = GoodPasswordChange();
  change.Upassword2 = u"other123";
  EXPECT_EQ(CheckPasswordForm(localizer_, change).message, u"輸入的二次密碼不一致");
  // The confirmation still differs from the step before; the empty old password is checked earlier
  // and takes over the message.
  change.Upassword.clear();
  EXPECT_EQ(CheckPasswordForm(localizer_, change).message, u"舊密碼不能為空");
}

TEST_F(AccountFormsTest, FormsThatPassTheChecks) {
  // Only the QQ number among the contact fields; blanks around the name.
  EXPECT_TRUE(CheckRegistrationForm(false, localizer_, GoodRegistration()).Passed());
  // Pointers to members let one loop try each remaining contact field alone. Together with the
  // form above, which has only the QQ number, this covers all five.
  for (Text RegistrationForm::*contact :
       {&RegistrationForm::User_True, &RegistrationForm::User_Mobile,
        &RegistrationForm::Email_Address, &RegistrationForm::User_Address}) {
    RegistrationForm form = GoodRegistration();
    form.User_QQ.clear();
    form.*contact = u"x";
    EXPECT_TRUE(CheckRegistrationForm(false, localizer_, form).Passed());
  }
  // Surrounding blanks typed the same in both boxes pass. A character outside
  // the basic plane counts once: six characters pass, five do not.
  RegistrationForm blanks = GoodRegistration();
  // After trimming this is five digits and one emoji, six characters. The blanks do not hurt the
  // comparison because both boxes hold the same text.
  blanks.Upassword = blanks.Upassword2 = u" 12345\U0001F600 ";
  EXPECT_TRUE(CheckRegistrationForm(false, localizer_, blanks).Passed());
  // Four digits and one emoji are five characters but six UTF-16 units, so counting units would
  // wrongly let this pass.
  blanks.Upassword = blanks.Upassword2 = u"1234\U0001F600";
  EXPECT_FALSE(CheckRegistrationForm(false, localizer_, blanks).Passed());

  // The password window works while connected: nothing asks the connection.
  EXPECT_TRUE(CheckPasswordForm(localizer_, GoodPasswordChange()).Passed());
  // Only the transport needs preparing: SubmitPasswordChange takes no connection flag, unlike
  // SubmitRegistration.
  http_.Enqueue(ScriptedHttp::Body(u"ok"));
  EXPECT_EQ(ChangePassword(GoodPasswordChange()).outcome, PasswordChangeOutcome::Changed);
}

TEST_F(AccountFormsTest, UserNameIsAsciiLettersAndDigitsOnly) {
  // Includes the ends of the ranges: Z, 0, 9 and z, and a name of a single character.
  for (const char16_t* good : {u"a", u"Z", u"0", u"abcXYZ019", u"9z"}) {
    EXPECT_TRUE(IsLettersAndDigits(good)) << TextToUtf8(good);
  }
  // The last six are the ASCII neighbours of the ranges: / and : around the digits, @ and [ around
  // the capitals, ` and { around the small letters. The full-width letter is refused because only
  // ASCII counts. The tab shows that this function does not trim; the form checks do that before
  // calling it. An empty name is refused too.
  for (const char16_t* bad : {u"", u"a b", u"a_b", u"a.b", u"a@b", u"张", u"ａ", u"a\t", u"`", u"{",
                              u"/", u":", u"@", u"["}) {
    EXPECT_FALSE(IsLettersAndDigits(bad)) << TextToUtf8(bad);
  }
}

TEST_F(AccountFormsTest, RegistrationPostsTheTrimmedFieldsAndMachineFactsInOrder) {
  RegistrationForm form;
  form.UserID = u" bob7\t";
  // The inner blank must survive and the trailing one must go, so this is posted as secret+1.
  form.Upassword = u"secret 1 ";
  form.Upassword2 = u"secret 1 ";
  form.User_True = u" 张三 ";
  form.User_Mobile = u"138-0000";
  form.Email_Address = u"bob@example.com";
  // An empty field is still posted, as a name with nothing after the equals sign, so the server
  // sees the same set of fields each time.
  form.User_QQ = u"";
  // Both characters have a meaning in a form body and must be escaped to %26 and %3D, or the
  // address would split into extra fields.
  form.User_Address = u"A&B=C";
  http_.Enqueue(ScriptedHttp::Body(u"ok"));

  Register(form);

  ASSERT_EQ(http_.Requests().size(), 1u);
  // The assertion above guarantees that this element exists. The reference stays valid because no
  // further request is made in this test.
  const HttpRequest& request = http_.Requests()[0];
  EXPECT_EQ(request.method, HttpMethod::Post);
  // Before a login: the account-form host.
  EXPECT_EQ(request.url,
            "http://forms.dezor.example:8000/sysadmin/useradmin/user_self_new_savezelvo21.php");
  // Compared as one string to fix the order of the fields as well as their encoding. Blanks become
  // plus signs, @ becomes %40, and Chinese text is escaped byte by byte from UTF-8, so the first
  // typed character gives %E5%BC%A0. The SID, MAC address and computer name are the simulated
  // system's defaults, and the product name from the registry is followed by (64) in brackets.
  EXPECT_EQ(request.body,
            "UserID=bob7&Upassword=secret+1&Upassword2=secret+1&User_True=%E5%BC%A0%E4%B8%89"
            "&User_Mobile=138-0000&Email_Address=bob%40example.com&User_QQ="
            "&User_Address=A%26B%3DC"
            "&usersid=S-1-5-21-1004336348-1177238915-682003330-1001"
            "&usermac=00-1A-2B-3C-4D-5E&userpcname=DEZOR-PC"
            "&userosname=Windows+7+%E6%97%97%E8%88%B0%E7%89%88+%2864%29");
  EXPECT_EQ(request.readTimeoutMs, 2000u);
  EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
  // A redirect must be handed back as it is instead of sending the client on to another address.
  EXPECT_FALSE(request.followRedirects);
}

TEST_F(AccountFormsTest, FormsGoToTheSessionAddressesOnceLoggedIn) {
  // The target functions only build an address from session and profile, so they can be checked
  // without posting. The session is still logged out at this point, which selects the profile's
  // host and port.
  EXPECT_EQ(RegistrationTarget(session_, profile_),
            u"http://forms.dezor.example:8000/sysadmin/useradmin/user_self_new_savezelvo21.php");
  EXPECT_EQ(PasswordChangeTarget(session_, profile_),
            u"http://forms.dezor.example:8000/sysadmin/useradmin/mypass_savezelvo21.php");

  LogIn();
  session_.UiLanguage = 2;  // the form endpoints have no language variants
  http_.Enqueue(ScriptedHttp::Body(u"ok"));
  http_.Enqueue(ScriptedHttp::Body(u"ok"));
  Register(GoodRegistration());
  ChangePassword(GoodPasswordChange());
  // The transport records requests in the order they were made, so this also shows that each form
  // went to its own address and not to the other's.
  EXPECT_EQ(http_.RequestedUrls(),
            (std::vector<std::string>{kRegisterAfterLogin, kPasswordAfterLogin}));
}

TEST_F(AccountFormsTest, PasswordChangePostsTheFourTrimmedFieldsInOrder) {
  LogIn();
  http_.Enqueue(ScriptedHttp::Body(u"ok"));

  // The old password is posted without its outer blanks, as old+pw, and the ampersand in the new
  // one becomes %26. New password and confirmation carry the same trailing blank, so they pass the
  // untrimmed comparison and are then trimmed for posting.
  ChangePassword(PasswordForm{u" bob7", u" old pw ", u"new&pass ", u"new&pass "});

  ASSERT_EQ(http_.Requests().size(), 1u);
  const HttpRequest& request = http_.Requests()[0];
  EXPECT_EQ(request.method, HttpMethod::Post);
  EXPECT_EQ(request.url, kPasswordAfterLogin);
  EXPECT_EQ(request.body,
            "UserID=bob7&Upassword=old+pw&Upassword1=new%26pass&Upassword2=new%26pass");
  EXPECT_EQ(request.readTimeoutMs, 2000u);
}

TEST_F(AccountFormsTest, RegistrationAnswers) {
  struct Case {
    HttpResponse answer;
    RegistrationOutcome outcome;
    // All three are spelled out, so the Traditional text is compared with a fixed value and not
    // with the converter's own output.
    Text chinese, english, traditional;
  };
  // Shared by the failures below: an unknown body, an empty one, a timeout, a refused connection
  // and an error status cannot be told apart by the user.
  const Text failedZh = u"注册失败，请再试";
  const Text failedEn = u"Registration failed, please try again";
  const Text failedTw = u"注冊失敗，請再試";
  // The body is not trimmed before it is compared, so "ok" followed by a line break and " 2" with
  // a leading blank both fail.
  const Case cases[] = {
      {ScriptedHttp::Body(u"1"), RegistrationOutcome::RegistrationClosed,
       u"已经停止注册功能，请联系客服",
       u"Has stopped registration function, please contact customer service",
       u"已經停止注冊功能，請聯系客服"},
      {ScriptedHttp::Body(u"2"), RegistrationOutcome::NameTaken,
       u"用户名已经存在，请重新输入用户名", u"User name already exists, please re-enter a new name",
       u"用戶名已經存在，請重新輸入用戶名"},
      {ScriptedHttp::Body(u"ok"), RegistrationOutcome::Registered, u"注册成功",
       u"Successfully registered", u"注冊成功"},
      // Whole body, exactly and case-sensitively; anything else fails.
      {ScriptedHttp::Body(u"OK"), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u"ok\r\n"), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u" 2"), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u"fail"), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u""), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Failure(HttpOutcome::Timeout), RegistrationOutcome::Failed, failedZh, failedEn,
       failedTw},
      {ScriptedHttp::Failure(HttpOutcome::ConnectFailed), RegistrationOutcome::Failed, failedZh,
       failedEn, failedTw},
      {ScriptedHttp::ErrorStatus(500), RegistrationOutcome::Failed, failedZh, failedEn, failedTw},
  };
  for (const Case& c : cases) {
    for (const int language : {1, 2, 3}) {
      SCOPED_TRACE(TextToUtf8(c.chinese) + ", language " + std::to_string(language));
      // One answer per run. A second request would find nothing queued, and the count below would
      // reveal it.
      ScriptedHttp http;
      http.Enqueue(c.answer);
      // localizer_ is bound to session_, so setting the language here is enough to switch the
      // messages.
      session_.UiLanguage = language;

      const RegistrationResult result = SubmitRegistration(
          http, registry_, facts_, session_, profile_, localizer_, GoodRegistration(), false);

      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(result.message, language == 1   ? c.chinese
                                : language == 2 ? c.english
                                                : c.traditional);
      // The form passed its checks and the server gave the verdict, so no field is singled out.
      EXPECT_EQ(result.focus, AccountFormField::None);
      EXPECT_EQ(http.Requests().size(), 1u);  // never retried elsewhere
    }
  }
}

TEST_F(AccountFormsTest, PasswordChangeAnswers) {
  struct Case {
    HttpResponse answer;
    PasswordChangeOutcome outcome;
    Text chinese, english, traditional;
  };
  // The Simplified and Traditional wordings differ only in some characters, so each language needs
  // its own expected text.
  const Text failedZh = u"修改失败，请稍后再试";
  const Text failedEn = u"update failed, please try again later";
  const Text failedTw = u"修改失敗，請稍後再試";
  // The codes are specific to each form: "1" means wrong credentials here but closed registration
  // in the other form, and "2", a taken name there, is just a failure here. Matching is again
  // exact, so "Ok" and "1" with a line break fail.
  const Case cases[] = {
      {ScriptedHttp::Body(u"1"), PasswordChangeOutcome::WrongCredentials,
       u"用户名或密码不对，请核对后再试",
       u"The user name or password is incorrect, please check and try again",
       u"用戶名或密碼不對，請核對後再試"},
      {ScriptedHttp::Body(u"ok"), PasswordChangeOutcome::Changed, u"修改成功",
       u"Successfully updated", u"修改成功"},
      {ScriptedHttp::Body(u"2"), PasswordChangeOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u"Ok"), PasswordChangeOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u"1\n"), PasswordChangeOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Body(u""), PasswordChangeOutcome::Failed, failedZh, failedEn, failedTw},
      {ScriptedHttp::Failure(HttpOutcome::Timeout), PasswordChangeOutcome::Failed, failedZh,
       failedEn, failedTw},
      {ScriptedHttp::ErrorStatus(404), PasswordChangeOutcome::Failed, failedZh, failedEn, failedTw},
  };
  for (const Case& c : cases) {
    for (const int language : {1, 2, 3}) {
      SCOPED_TRACE(TextToUtf8(c.chinese) + ", language " + std::to_string(language));
      ScriptedHttp http;
      http.Enqueue(c.answer);
      session_.UiLanguage = language;

      // Passes the local checks, so every outcome below comes from the scripted answer.
      const PasswordChangeResult result =
          SubmitPasswordChange(http, session_, profile_, localizer_, GoodPasswordChange());

      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(result.message, language == 1   ? c.chinese
                                : language == 2 ? c.english
                                                : c.traditional);
      EXPECT_EQ(result.focus, AccountFormField::None);
      // A password change is not repeated after a timeout or an error status; the user is asked to
      // try again later instead.
      EXPECT_EQ(http.Requests().size(), 1u);
    }
  }
}

}  // namespace
}  // namespace dezor
