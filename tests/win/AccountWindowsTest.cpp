// The registration, password and update windows driven through their real
// controls on the simulated platform.
#include <gtest/gtest.h>

#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win32ui/PasswordWindow.h"
#include "win32ui/RegistrationWindow.h"
#include "win32ui/UpdatePromptWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

using namespace test;
using sim::ScriptedHttp;

constexpr char kRegisterBeforeLogin[] =
    "http://forms.test:8000/sysadmin/useradmin/user_self_new_savezelvo21.php";
constexpr char kPasswordBeforeLogin[] =
    "http://forms.test:8000/sysadmin/useradmin/mypass_savezelvo21.php";

struct Field {
  int id;
  Text text;
};

// Types the fields in list order. Type() replaces a box's whole text, so a later Fill() overrides
// single boxes and leaves the others as they were.
void Fill(const DialogWindow& window, const std::vector<Field>& fields) {
  for (const Field& field : fields) Type(window, field.id, field.text);
}

TEST(RegistrationWindowTest, RefusalsComeInOrderWithTheFocusOnTheBoxToCorrect) {
  struct Case {
    const char* name;
    std::vector<Field> typed;  // over a form that passes every check
    Text message;
    int focus;
  };
  // Each case spoils the valid form just enough to reach one refusal. The second breaks two rules,
  // "al ice" and "12345 ", and expects only the name's message, which fixes the order of the
  // checks. "12345 " has six characters but is refused as too short, so the blank at its end does
  // not count. " secret1" against "secret1" is refused as different, so a blank at the front does
  // count in that comparison.
  const Case cases[] = {
      {"no name", {{IDC_TForm2_UserID, u"  "}}, u"用户名不能为空", IDC_TForm2_UserID},
      {"name with a blank inside, short password",
       {{IDC_TForm2_UserID, u"al ice"}, {IDC_TForm2_Upassword, u"12345 "}},
       u"用户名只能为字母和数字或两者的组合", IDC_TForm2_UserID},
      {"short password", {{IDC_TForm2_Upassword, u"12345 "}}, u"密码至少6位", IDC_TForm2_Upassword},
      {"no confirmation", {{IDC_TForm2_Upassword2, u""}}, u"确认密码不能为空", IDC_TForm2_Upassword2},
      {"confirmation differs", {{IDC_TForm2_Upassword, u" secret1"}}, u"输入的二次密码不一致",
       IDC_TForm2_Upassword},
      {"no contact", {{IDC_TForm2_User_QQ, u" "}}, u"联系信息至少要填写一项", IDC_TForm2_User_True},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so that the prompts and requests checked below come from this
    // case alone.
    dezor::test::UiTestBench b;
    RegistrationWindow window(b.context, b.connection);
    ASSERT_TRUE(OpenModeless(window, IDD_REGISTER));
    Fill(window, {{IDC_TForm2_UserID, u"alice01"},
                  {IDC_TForm2_Upassword, u"secret1"},
                  {IDC_TForm2_Upassword2, u"secret1"},
                  {IDC_TForm2_User_QQ, u"12345"}});
    Fill(window, c.typed);
    // The focus starts on the submit button, so finding it on the expected box shows that the
    // refusal moved it there.
    SetFocus(window.Item(IDC_TForm2_sButton1));
    Click(window, IDC_TForm2_sButton1);

    EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{c.message});
    EXPECT_EQ(GetFocus(), window.Item(c.focus));
    // A refused form must send nothing and must leave the window open for correction.
    EXPECT_TRUE(b.http.Requests().empty());
    EXPECT_NE(window.Handle(), nullptr);
  }
}

TEST(RegistrationWindowTest, AcceptedRegistrationClosesTheWindowAndTheCloseBoxCancels) {
  dezor::test::UiTestBench b;
  // The answer has to be in place before the submit click, which sends the request.
  b.http.AnswerUrl(kRegisterBeforeLogin, ScriptedHttp::Body(u"ok"));
  RegistrationWindow window(b.context, b.connection);
  ASSERT_TRUE(OpenModeless(window, IDD_REGISTER));
  EXPECT_EQ(SendMessageW(window.Item(IDC_TForm2_Upassword2), EM_GETPASSWORDCHAR, 0, 0), L'*');
  // An e-mail address is the only contact given here, where the refusal cases fill in the QQ box:
  // one of them is enough.
  Fill(window, {{IDC_TForm2_UserID, u"alice01"},
                {IDC_TForm2_Upassword, u"secret1"},
                {IDC_TForm2_Upassword2, u"secret1"},
                {IDC_TForm2_Email_Address, u"a@b.example"}});
  PressKey(window, IDC_TForm2_UserID, VK_RETURN);  // no default button: nothing happens
  EXPECT_TRUE(b.prompt.requests.empty());
  Click(window, IDC_TForm2_sButton1);
  EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{u"注册成功"});
  EXPECT_EQ(window.Handle(), nullptr);

  // The second window shares the bench with the first, so the single request counted at the end is
  // the first window's registration, and cancelling added none.
  RegistrationWindow cancelled(b.context, b.connection);
  ASSERT_TRUE(OpenModeless(cancelled, IDD_REGISTER));
  ClickCloseBox(cancelled);
  EXPECT_EQ(cancelled.Handle(), nullptr);
  EXPECT_EQ(b.http.Requests().size(), 1u);
}

TEST(PasswordWindowTest, ShowsEnglishCaptionsRefusesAShortNewPasswordAndClosesOnSuccess) {
  dezor::test::UiTestBench b;
  // Set before the window opens, because the captions are checked straight after opening, before
  // any input.
  b.session.UiLanguage = 2;
  b.http.AnswerUrl(kPasswordBeforeLogin, ScriptedHttp::Body(u"ok"));
  PasswordWindow window(b.context);
  ASSERT_TRUE(OpenModeless(window, IDD_PASSWORD));
  EXPECT_EQ(WindowTextOf(window.Handle()), u"Update Password");
  EXPECT_EQ(TextOf(window, IDC_TForm4_sLabel4), u"Confirm Password:");
  EXPECT_EQ(TextOf(window, IDC_TForm4_sButton1), u"Submit");

  // "new " is the same in both boxes, so the length is the only thing wrong with the new password.
  Fill(window, {{IDC_TForm4_UserID, u"alice01"},
                {IDC_TForm4_Upassword, u"old"},
                {IDC_TForm4_Upassword1, u"new "},
                {IDC_TForm4_Upassword2, u"new "}});
  Click(window, IDC_TForm4_sButton1);
  EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{u"Need at least 6"});
  EXPECT_EQ(GetFocus(), window.Item(IDC_TForm4_Upassword1));

  // Only the new password is typed again. The user name and "old" are still in their boxes from
  // the refused attempt, so this success also shows that the minimum of six does not apply to the
  // old password.
  Fill(window, {{IDC_TForm4_Upassword1, u"newpass"}, {IDC_TForm4_Upassword2, u"newpass"}});
  Click(window, IDC_TForm4_sButton1);
  // The earlier refusal is still in the recorded prompts, so only the last one is compared.
  EXPECT_EQ(b.prompt.Texts().back(), u"Successfully updated");
  EXPECT_EQ(window.Handle(), nullptr);
}

TEST(UpdatePromptWindowTest, DownloadOpensTheUpdateAndRecordsTheChoice) {
  dezor::test::UiTestBench b;
  b.session.UiLanguage = 2;
  b.session.UpdateUrl = u"http://update.test/setup.exe";
  UpdatePromptWindow window(b.context);
  ASSERT_TRUE(OpenModeless(window, IDD_UPDATE));
  EXPECT_EQ(WindowTextOf(window.Handle()), u"Update");
  EXPECT_EQ(TextOf(window, IDC_TForm6_sButton1), u"Download");
  EXPECT_EQ(TextOf(window, IDC_TForm6_sButton2), u"Cancel");

  Click(window, IDC_TForm6_sButton1);
  // The address comes from the session and goes to the bench's recording shell, so nothing is
  // downloaded.
  EXPECT_EQ(b.shell.opened, std::vector<Text>{u"http://update.test/setup.exe"});
  EXPECT_TRUE(b.session.UpdateChosen);
  EXPECT_EQ(window.Handle(), nullptr);
}

// The modal run as the application uses it; the close box acts as "later".
TEST(UpdatePromptWindowTest, ModalRunEndsAtTheCloseBoxWithoutAChoice) {
  dezor::test::UiTestBench b;
  b.session.UpdateUrl = u"http://update.test/setup.exe";
  UpdatePromptWindow window(b.context);
  Text notice;
  // RunModal() returns only when the dialog has ended, so whatever needs the open dialog happens
  // in this script. The notice is copied out here because its label no longer exists afterwards.
  PostedScript script([&] {
    notice = TextOf(window, IDC_TForm6_sLabel1);
    ClickCloseBox(window);
  });
  // Must come before RunModal(): the message waits in the thread's queue until the dialog's own
  // loop delivers it. Posted afterwards, it would find nobody to close the dialog, and the test
  // would hang.
  script.Post();
  window.RunModal(GetModuleHandleW(nullptr), nullptr);

  // Guards the checks below: had the run ended without delivering the script, an unopened address
  // and an unset choice would say nothing about the close box.
  EXPECT_TRUE(script.Ran());
  EXPECT_EQ(notice, u"已经有新版，请立即下载更新，否则可能无法使用");
  EXPECT_TRUE(b.shell.opened.empty());
  EXPECT_FALSE(b.session.UpdateChosen);
}

}  // namespace
}  // namespace dezor::win32ui
