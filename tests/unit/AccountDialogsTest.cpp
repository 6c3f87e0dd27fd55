/*
 * Tests the registration, password and update dialogs through their models, with recording fakes
 * instead of windows, a server or a shell. A test fills the model's state, presses a button, then
 * reads what came out: prompts, HTTP requests, opened addresses, and the focus and close requests
 * left in the state. Local refusals show a message box and send nothing, while a posted form shows
 * its answer in a box and asks to close only on success. Captions are filled in by FormShow from
 * the session's language. Table tests build a new bench for each case, because the fakes
 * accumulate what they record.
 */
#include <gtest/gtest.h>

#include "core/ui/PasswordDialogModel.h"
#include "core/ui/RegistrationDialogModel.h"
#include "core/ui/UpdatePromptModel.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kRegisterAfterLogin[] =
    "http://10.0.0.1:80/sysadmin/useradmin/user_self_new_savezelvo21.php";
// Used while the session has no address of its own. The host comes from TestServiceProfile, which
// leaves the port alone, so 8000 is not set by the bench.
constexpr char kRegisterBeforeLogin[] =
    "http://forms.test:8000/sysadmin/useradmin/user_self_new_savezelvo21.php";
constexpr char kPasswordAfterLogin[] =
    "http://10.0.0.1:80/sysadmin/useradmin/mypass_savezelvo21.php";

// Passes the local checks, so a case that edits one field fails for that field alone. One filled
// contact field is enough.
void FillValidRegistration(RegistrationDialogState& s) {
  s.UserID.text = u"alice01";
  s.Upassword.text = u"secret1";
  s.Upassword2.text = u"secret1";
  s.User_QQ.text = u"12345";
}

// The old password may be short, as the length rule applies only to the new one.
void FillValidPasswordChange(PasswordDialogState& s) {
  s.UserID.text = u"alice01";
  s.Upassword.text = u"old";
  s.Upassword1.text = u"newpass";
  s.Upassword2.text = u"newpass";
}

class AccountDialogTest : public ::testing::Test {
 protected:
  // For tests with a single scenario; the table tests use a local bench instead.
  test::UiTestBench b_;
};

TEST_F(AccountDialogTest, RegistrationRefusalsShowTheirMessageAndFocusWithoutSending) {
  struct Case {
    const char* name;
    // Gets the connection as well, because one refusal depends on it and not on a field.
    void (*edit)(RegistrationDialogState&, test::SetConnectionStatus&);
    const char16_t* message;
    // Empty when the refusal concerns no field and the focus must stay where it is.
    std::optional<AccountFormField> focus;
  };
  // The first case also empties the name, proving that the connection is checked first. "12345 "
  // has six characters typed but five after trimming, so it is too short; its mismatch with the
  // confirmation is not reported, as length comes earlier. " secret1" is long enough but differs
  // from "secret1", because the two boxes are compared untrimmed.
  const Case cases[] = {
      {"connected, before any field",
       [](RegistrationDialogState& d, test::SetConnectionStatus& connection) {
         connection.SetConnected(true);
         d.UserID.text = u"";
       },
       u"请您断开连接后进行操作", std::nullopt},
      {"no name", [](RegistrationDialogState& d, test::SetConnectionStatus&) { d.UserID.text = u"  "; },
       u"用户名不能为空", AccountFormField::UserID},
      {"underscore", [](RegistrationDialogState& d, test::SetConnectionStatus&) { d.UserID.text = u"al_ice"; },
       u"用户名只能为字母和数字或两者的组合", AccountFormField::UserID},
      {"short", [](RegistrationDialogState& d, test::SetConnectionStatus&) { d.Upassword.text = u"12345 "; },
       u"密码至少6位", AccountFormField::Upassword},
      {"differ", [](RegistrationDialogState& d, test::SetConnectionStatus&) { d.Upassword.text = u" secret1"; },
       u"输入的二次密码不一致", AccountFormField::Upassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    RegistrationDialogModel dialog(b.context, b.connection);
    FillValidRegistration(dialog.MutableState());
    // Edits come after the dialog is built, so the connection state has to be read on Submit, not
    // on construction.
    c.edit(dialog.MutableState(), b.connection);
    dialog.Submit();

    // Exactly one box per refusal; the assertion also guards the index below.
    ASSERT_EQ(b.prompt.requests.size(), 1u);
    EXPECT_EQ(b.prompt.requests[0],
              (PromptRequest{PromptIcon::Warning, PromptButtons::Ok, u"Dezor v2.1", c.message}));
    EXPECT_EQ(dialog.State().focus.target, c.focus);
    // The serial goes from 0 to 1 when a focus move is requested and stays 0 when none is.
    EXPECT_EQ(dialog.State().focus.serial, c.focus ? 1u : 0u);
    EXPECT_TRUE(b.http.Requests().empty());
    EXPECT_FALSE(dialog.State().closeRequested);
  }
}

TEST_F(AccountDialogTest, RegistrationAnswersInWarningBoxesAndClosesOnOk) {
  struct Case {
    std::optional<Text> answer;  // none: no answer at all
    const char16_t* message;
    bool closes;
  };
  // Answers match case-sensitively: "ok" registers and closes, while "OK" is treated like no
  // answer and leaves the dialog open for another try.
  const Case cases[] = {
      {u"1", u"已经停止注册功能，请联系客服", false},
      {u"2", u"用户名已经存在，请重新输入用户名", false},
      {u"ok", u"注册成功", true},
      {u"OK", u"注册失败，请再试", false},
      {std::nullopt, u"注册失败，请再试", false},
  };
  for (const Case& c : cases) {
    test::UiTestBench b;
    // A filled RegisterUrl is enough to redirect the form; LoggedIn is still false here and must
    // remain so after registering.
    b.session.RegisterUrl = Utf8ToText(kRegisterAfterLogin);
    if (c.answer) b.http.AnswerUrl(kRegisterAfterLogin, ScriptedHttp::Body(*c.answer));
    RegistrationDialogModel dialog(b.context, b.connection);
    FillValidRegistration(dialog.MutableState());
    // Events that queued up during the request run before the answer box.
    bool boxShownBeforePending = true;
    // The flag starts as true, so the check below also fails if this task never gets to run during
    // Submit.
    b.loop.PostToMainThread([&] { boxShownBeforePending = !b.prompt.requests.empty(); });
    dialog.Submit();

    EXPECT_EQ(b.http.RequestedUrls(), std::vector<std::string>{kRegisterAfterLogin});
    EXPECT_FALSE(boxShownBeforePending);
    ASSERT_EQ(b.prompt.requests.size(), 1u);
    EXPECT_EQ(b.prompt.requests[0].icon, PromptIcon::Warning);
    EXPECT_EQ(b.prompt.requests[0].text, c.message);
    EXPECT_EQ(dialog.State().closeRequested, c.closes);
    EXPECT_FALSE(b.session.LoggedIn);
  }
}

// No answer is scripted, since only the chosen address matters here.
TEST_F(AccountDialogTest, RegistrationBeforeALoginGoesToTheAccountFormHost) {
  RegistrationDialogModel dialog(b_.context, b_.connection);
  FillValidRegistration(dialog.MutableState());
  dialog.Submit();
  EXPECT_EQ(b_.http.RequestedUrls(), std::vector<std::string>{kRegisterBeforeLogin});
}

TEST_F(AccountDialogTest, PasswordChangeChecksPostsAndAnswers) {
  struct Case {
    const char* name;
    void (*edit)(PasswordDialogState&);
    std::optional<Text> answer;
    const char16_t* message;
    std::optional<AccountFormField> focus;
    bool sent;
    bool closes;
  };
  // Both local refusals focus the new password, even when the confirmation is the box that was
  // edited. "newpass " fails because its trailing blank counts in the comparison. Only "ok" closes
  // the dialog.
  const Case cases[] = {
      {"short new password", [](PasswordDialogState& d) { d.Upassword1.text = u"abc"; },
       std::nullopt, u"新密码至少6位", AccountFormField::Upassword1, false, false},
      {"confirmation differs", [](PasswordDialogState& d) { d.Upassword2.text = u"newpass "; },
       std::nullopt, u"输入的二次密码不一致", AccountFormField::Upassword1, false, false},
      {"wrong old password", [](PasswordDialogState&) {}, u"1", u"用户名或密码不对，请核对后再试",
       std::nullopt, true, false},
      {"changed", [](PasswordDialogState&) {}, u"ok", u"修改成功", std::nullopt, true, true},
      {"no answer", [](PasswordDialogState&) {}, std::nullopt, u"修改失败，请稍后再试",
       std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    b.session.PasswordChangeUrl = Utf8ToText(kPasswordAfterLogin);
    if (c.answer) b.http.AnswerUrl(kPasswordAfterLogin, ScriptedHttp::Body(*c.answer));
    PasswordDialogModel dialog(b.context);
    FillValidPasswordChange(dialog.MutableState());
    c.edit(dialog.MutableState());
    dialog.sButton1Click();

    // A refused form must not reach the server; a form that passes is posted once, even when no
    // answer comes.
    EXPECT_EQ(b.http.Requests().size(), c.sent ? 1u : 0u);
    ASSERT_EQ(b.prompt.requests.size(), 1u);
    EXPECT_EQ(b.prompt.requests[0],
              (PromptRequest{PromptIcon::Warning, PromptButtons::Ok, u"Dezor v2.1", c.message}));
    EXPECT_EQ(dialog.State().focus.target, c.focus);
    EXPECT_EQ(dialog.State().closeRequested, c.closes);
  }
}

TEST_F(AccountDialogTest, DialogCaptionsFollowTheLanguageWhenShown) {
  // Set before the models are shown, because FormShow is what applies the language.
  b_.session.UiLanguage = 2;
  RegistrationDialogModel registration(b_.context, b_.connection);
  PasswordDialogModel password(b_.context);
  UpdatePromptModel update(b_.context);
  registration.FormShow();
  password.FormShow();
  update.FormShow();
  EXPECT_EQ(registration.State().caption, u"Register");
  EXPECT_EQ(registration.State().sLabel3.text, u"Confirm Password:");
  EXPECT_EQ(registration.State().sLabel9.text, u"need to fill in 1");
  EXPECT_EQ(registration.State().submitButton.text, u"Submit");
  EXPECT_EQ(password.State().caption, u"Update Password");
  EXPECT_EQ(password.State().sLabel1.text, u"UserID:");
  EXPECT_EQ(update.State().caption, u"Update");
  EXPECT_EQ(update.State().sButton2.text, u"Cancel");

  // Changing the session alone does not touch captions already filled in, so the dialogs are shown
  // again.
  b_.session.UiLanguage = 3;
  registration.FormShow();
  update.FormShow();
  // Expected texts come from the bench's converter, so this checks that conversion is applied, not
  // how single characters convert.
  EXPECT_EQ(registration.State().caption, b_.converter.ToTraditional(u"帐户注册"));
  EXPECT_EQ(registration.State().sLabel7.text, b_.converter.ToTraditional(u"地址:"));
  EXPECT_EQ(update.State().sButton1.text, b_.converter.ToTraditional(u"立即下载"));

  // Design captions before any showing.
  EXPECT_EQ(RegistrationDialogModel(b_.context, b_.connection).State().submitButton.text, u"注  册");
  // Models that were never shown keep their built-in captions, although the session is set to
  // language 3 by now.
  EXPECT_EQ(PasswordDialogModel(b_.context).State().sButton1.text, u"修  改");
}

TEST_F(AccountDialogTest, UpdatePromptButtons) {
  struct Case {
    const char* name;
    const char16_t* updateUrl;
    bool download;
    std::vector<Text> opened;
    bool chosen;
  };
  // The address is opened only if it is a web address; an empty one or a network share path opens
  // nothing. The download button still closes the prompt and records the choice in those cases,
  // while the later button records none.
  const Case cases[] = {
      {"download", u"http://update.test/new.exe", true, {u"http://update.test/new.exe"}, true},
      {"download, no address", u"", true, {}, true},
      {"download, not a web address", u"\\\\server\\share\\new.exe", true, {}, true},
      {"later", u"http://update.test/new.exe", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    b.session.UpdateUrl = c.updateUrl;
    UpdatePromptModel prompt(b.context);
    prompt.FormShow();
    if (c.download) {
      prompt.sButton1Click();
    } else {
      prompt.sButton2Click();
    }
    EXPECT_TRUE(prompt.State().closeRequested);
    EXPECT_EQ(b.shell.opened, c.opened);
    EXPECT_EQ(b.session.UpdateChosen, c.chosen);
  }
}

}  // namespace
}  // namespace dezor
