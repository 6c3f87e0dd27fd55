// The login window driven through its real controls, on the simulated
// platform: what the controls show after create, typing, clicks, Enter,
// Escape, the close box, the language box and its double click.
#include <gtest/gtest.h>

#include "core/ui/MainWindowModel.h"
#include "platform/win32/Win32EventLoop.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win32ui/LoginWindow.h"
#include "win32ui/UpdatePromptWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

using namespace test;
using sim::ScriptedHttp;

constexpr char kPrimaryDiscovery[] = "http://disc1.test:8000/sysadmin/useradmin/netcheckzelvo21.php";
constexpr char kUsercheck[] = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php";

// The user picks a language from the list.
void ChooseLanguage(const LoginWindow& window, int index) {
  SendMessageW(window.Item(IDC_lang), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(IDC_lang, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window.Item(IDC_lang)));
}

// Two clicks of the real mouse on the middle of the language box, the second
// `gap` milliseconds after the first by the input's time stamps.
void ClickLanguageBoxTwice(const LoginWindow& window, DWORD gap) {
  SetForegroundWindow(window.Handle());
  RECT box{};
  GetWindowRect(window.Item(IDC_lang), &box);
  const LONG x = (box.left + box.right) / 2 * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  const LONG y = (box.top + box.bottom) / 2 * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  const DWORD start = GetTickCount();
  INPUT inputs[5]{};
  const DWORD flags[5] = {MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, MOUSEEVENTF_LEFTDOWN,
                          MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
  const DWORD times[5] = {start, start + 1, start + 2, start + gap, start + gap + 1};
  for (int i = 0; i < 5; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi = MOUSEINPUT{x, y, 0, flags[i], times[i], 0};
  }
  ASSERT_EQ(SendInput(5, inputs, sizeof(INPUT)), 5u);
  PumpWindowMessages();
}

// A double click that the system reports to the box itself.
void SendDoubleClickToLanguageBox(const LoginWindow& window) {
  const HWND box = window.Item(IDC_lang);
  SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 8));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 8));
  SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
}

int SelectedLanguage(const LoginWindow& window) {
  return static_cast<int>(SendMessageW(window.Item(IDC_lang), CB_GETCURSEL, 0, 0));
}

class LoginWindowTest : public ::testing::Test {
 protected:
  void Open() { ASSERT_TRUE(OpenModeless(window_, IDD_LOGIN)); }

  dezor::test::UiTestBench b_;
  dezor::test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  LoginWindow window_{b_.context, main_};
};

TEST_F(LoginWindowTest, ShowsTheRememberedLoginMaskedInItsLanguageAndTheBannerOnTop) {
  ASSERT_TRUE(b_.settings.SaveLoginValues({true, false, 1, u"alice", u"pw1"}));
  Open();

  EXPECT_EQ(TextOf(window_, IDC_edt_user), u"alice");
  EXPECT_EQ(TextOf(window_, IDC_edt_pass), u"pw1");
  EXPECT_EQ(SendMessageW(window_.Item(IDC_edt_pass), EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_EQ(SendMessageW(window_.Item(IDC_chkpass), BM_GETCHECK, 0, 0), BST_CHECKED);
  ASSERT_EQ(SendMessageW(window_.Item(IDC_lang), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SelectedLanguage(window_), 1);
  EXPECT_EQ(WindowTextOf(window_.Handle()), u"Dezor Network Game Client v2.1");
  EXPECT_EQ(TextOf(window_, IDC_btn_login), u"Login");
  EXPECT_FALSE(IsWindowVisible(window_.Item(IDC_chkstatus)));
  EXPECT_FALSE(IsWindowVisible(window_.Item(IDC_frmlogin_Button1)));
  EXPECT_NE(GetWindowLongPtrW(window_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  // The banner appears once the window is shown; here, without an HTML
  // engine, as a link.
  const HWND banner = FindWindowExW(window_.Handle(), nullptr, L"DezorBrowserHost", nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(WindowTextOf(GetWindow(banner, GW_CHILD)),
            u"http://banner.test:8000/zelvoclient21/top.htm");
}

TEST_F(LoginWindowTest, EmptyFieldsAreRefusedByClickAndByEnterWithTheFocusOnTheEmptyBox) {
  Open();
  struct Case {
    const char* how;
    Text user;
    Text password;
    int enterIn;  // 0: the login button is clicked
    Text message;
    int focus;
  };
  const Case cases[] = {
      {"click", u"", u"pw", 0, u"账号不能为空", IDC_edt_user},
      {"Enter in the user box", u"", u"pw", IDC_edt_user, u"账号不能为空", IDC_edt_user},
      {"Enter in the password box", u"alice", u"", IDC_edt_pass, u"密码必须输入", IDC_edt_pass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    b_.prompt.requests.clear();
    Type(window_, IDC_edt_user, c.user);
    Type(window_, IDC_edt_pass, c.password);
    SetFocus(window_.Item(IDC_chkpass));
    if (c.enterIn) {
      PressKey(window_, c.enterIn, VK_RETURN);
    } else {
      Click(window_, IDC_btn_login);
    }
    EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{c.message});
    EXPECT_EQ(GetFocus(), window_.Item(c.focus));
  }
  // Nothing but the banner's page view was asked of the server.
  for (const std::string& url : b_.http.RequestedUrls()) {
    EXPECT_EQ(url, "http://banner.test:8000/zelvoclient21/top.htm");
  }
  EXPECT_NE(window_.Handle(), nullptr);
}

TEST_F(LoginWindowTest, TheStatusLineShowsProgressWhileTheLoginWaitsForTheService) {
  Open();
  // Runs where the login lets pending events run, before it asks the service.
  Text statusWhileWaiting;
  b_.loop.PostToMainThread([&] {
    PumpWindowMessages();
    statusWhileWaiting = TextOf(window_, IDC_Label3);
  });
  b_.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(u""));  // unreachable
  Type(window_, IDC_edt_user, u"alice");
  Type(window_, IDC_edt_pass, u"pw");
  Click(window_, IDC_btn_login);

  EXPECT_EQ(statusWhileWaiting, u"请稍候，正在向主节点获取连接信息......");
  EXPECT_EQ(b_.prompt.Texts(),
            std::vector<Text>{u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试"});
  EXPECT_FALSE(IsWindowVisible(window_.Item(IDC_Label3)));
  EXPECT_NE(window_.Handle(), nullptr);
}

// The real pending-event pump and a real modal prompt: the offered update's
// notice replaces the progress text before the prompt opens, and is what the
// status line shows behind it.
TEST(LoginWindowUpdateTest, TheStatusLineShowsTheOfferedUpdateBehindTheUpdatePrompt) {
  dezor::test::UiTestBench b;
  win32::Win32EventLoop loop;
  ClientContext context{b.session, b.title,    b.localizer, b.profile, b.settings, b.http,
                        b.registry, loop,      b.facts,     b.prompt,  b.shell,    b.tray,
                        b.files,    b.launcher, b.services, b.diagnostics, b.process};
  dezor::test::MainWindowTestParts parts(loop, b.loop);
  MainWindowModel main(context, parts.Parts(), parts.Connection(), parts.IpChange());
  LoginWindow window(context, main);
  ASSERT_TRUE(OpenModeless(window, IDD_LOGIN));

  Text statusBehindPrompt;
  bool statusShown = false;
  Text promptNotice;
  b.launcher.onUpdatePrompt = [&] {
    UpdatePromptWindow prompt(context);
    PostedScript script([&] {
      statusBehindPrompt = TextOf(window, IDC_Label3);
      statusShown = IsWindowVisible(window.Item(IDC_Label3)) != FALSE;
      promptNotice = TextOf(prompt, IDC_TForm6_sLabel1);
      Click(prompt, IDC_TForm6_sButton2);  // later: the login goes on
    });
    script.Post();
    prompt.RunModal(GetModuleHandleW(nullptr), window.Handle());
    EXPECT_TRUE(script.Ran());
  };
  b.http.AnswerUrl(kPrimaryDiscovery,
                   ScriptedHttp::Body(u"203.0.113.7-198.51.100.9|2.2-1-1|10.0.0.1:80|(http://update.test/new.exe)|2"));
  b.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(u"valid"));
  Type(window, IDC_edt_user, u"alice");
  Type(window, IDC_edt_pass, u"pw");
  Click(window, IDC_btn_login);

  EXPECT_EQ(b.launcher.shown, std::vector<std::string>{"update"});
  EXPECT_EQ(statusBehindPrompt, u"已经新版本，旧版本可能无法使用，建议您下载最新版本");
  EXPECT_TRUE(statusShown);
  EXPECT_EQ(promptNotice, u"已经有新版，请立即下载更新，否则可能无法使用");
  EXPECT_TRUE(b.session.LoggedIn);
  EXPECT_EQ(window.Handle(), nullptr);  // closed by the accepted login
}

TEST_F(LoginWindowTest, LanguageChoiceRecaptionsTheControlsAndTheDoubleClickToggles) {
  Open();
  ChooseLanguage(window_, 1);
  EXPECT_EQ(b_.session.UiLanguage, 2);
  EXPECT_EQ(WindowTextOf(window_.Handle()), u"Dezor Network Game Client v2.1");
  EXPECT_EQ(TextOf(window_, IDC_sGroupBox1), u"Login");
  EXPECT_EQ(TextOf(window_, IDC_frmlogin_sLabel1), u"UserName:");
  EXPECT_EQ(TextOf(window_, IDC_chkpass), u"save pass");
  EXPECT_EQ(TextOf(window_, IDC_btn_exit), u"Cancel");
  EXPECT_EQ(TextOf(window_, IDC_Label3), u"Welcome to use Dezor Network Game Client v2.1");

  ChooseLanguage(window_, 2);
  EXPECT_EQ(b_.session.UiLanguage, 3);
  EXPECT_EQ(TextOf(window_, IDC_btn_login), u"登  錄");
  EXPECT_EQ(TextOf(window_, IDC_sGroupBox1), u"登錄");

  // A double click leads from Traditional to Simplified, then to English.
  SendDoubleClickToLanguageBox(window_);
  EXPECT_EQ(SelectedLanguage(window_), 0);
  EXPECT_EQ(b_.session.UiLanguage, 1);
  EXPECT_EQ(TextOf(window_, IDC_btn_login), u"登  录");
  // With the mouse, the first click opens the list and the second arrives at
  // the list: still a double click, but two slow clicks are none.
  ClickLanguageBoxTwice(window_, GetDoubleClickTime() + 100);
  EXPECT_EQ(SelectedLanguage(window_), 0);
  ClickLanguageBoxTwice(window_, 100);
  EXPECT_EQ(SelectedLanguage(window_), 1);
  EXPECT_EQ(b_.session.UiLanguage, 2);
  EXPECT_EQ(TextOf(window_, IDC_btn_login), u"Login");
  EXPECT_EQ(SendMessageW(window_.Item(IDC_lang), CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(LoginWindowTest, ExitButtonEscapeAndCloseBoxCloseWithoutLogin) {
  enum class How { ExitButton, Escape, CloseBox };
  for (const How how : {How::ExitButton, How::Escape, How::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(how));
    dezor::test::UiTestBench bench;
    dezor::test::MainWindowTestParts parts(bench.loop);
    MainWindowModel mainWindow(bench.context, parts.Parts(), parts.Connection(), parts.IpChange());
    LoginWindow window(bench.context, mainWindow);
    ASSERT_TRUE(OpenModeless(window, IDD_LOGIN));
    switch (how) {
      case How::ExitButton:
        Click(window, IDC_btn_exit);
        break;
      case How::Escape:
        PressKey(window, IDC_edt_user, VK_ESCAPE);
        break;
      case How::CloseBox:
        ClickCloseBox(window);
        break;
    }
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_TRUE(window.State().closeRequested);
    EXPECT_FALSE(bench.session.LoggedIn);
  }
}

}  // namespace
}  // namespace dezor::win32ui
