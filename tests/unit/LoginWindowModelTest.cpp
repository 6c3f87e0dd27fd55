/*
 * Drives the login window's model through its event handlers and checks what the user would see,
 * which requests go out and what reaches the session, the main window and the registry. A click on
 * the login button checks the fields, asks a discovery server for the control server and version
 * codes, passes the version gate, sends the credentials and, once accepted, loads the lists and
 * asks to close. Each stage can end the attempt, so a test scripts answers just as far as it wants
 * to get. The later tests cover remembered values and the language of both windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/l10n/CaptionTables.h"
#include "core/lines/IniDocument.h"
#include "core/protocol/UrlEncoding.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/LoginWindowCaptions.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowCaptions.h"
#include "core/ui/UpdatePromptModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kPrimaryDiscovery[] = "http://disc1.test:8000/sysadmin/useradmin/netcheckzelvo21.php";
// Asked second, when the primary address gives no usable answer.
constexpr char kFallbackDiscovery[] = "http://disc2.test:7000/sysadmin/useradmin/netcheckzelvo21.php";
// The host must match the one named in DiscoveryAnswer, because the login goes to the server that
// discovery returned.
constexpr char kUsercheck[] = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php";
constexpr char kLineListPath[] = "/sysadmin/useradmin/vpnlistzelvo21.php";
constexpr char kRouteListPath[] = "/sysadmin/gameapi/routelistzelvo21.php";

// A discovery answer naming the control server 10.0.0.1:80, with the given
// version codes (version-updatemode-gamemode) and download address.
Text DiscoveryAnswer(TextView codes, TextView updateUrl = u"http://update.test/setup.exe") {
  // The address before the first dash is the one that an accepted login shows in localiplabel.
  // With the codes 2.1-0-2 the second field reads as version 2.1, update mode 0 and game mode 2.
  return u"203.0.113.7-198.51.100.9|" + Text(codes) + u"|10.0.0.1:80|(" + Text(updateUrl) +
         u")|2";
}

class LoginWindowTest : public ::testing::Test {
 protected:
  // Puts the texts straight into the state, where the click handler reads them; no handler runs
  // here.
  void Type(TextView user, TextView password) {
    login_.MutableState().edt_user.text = Text(user);
    login_.MutableState().edt_pass.text = Text(password);
  }
  void AnswerDiscovery(TextView codes, TextView updateUrl = u"http://update.test/setup.exe") {
    // Only the primary address is given an answer, so a test using this helper does not depend on
    // the fallback.
    b_.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(DiscoveryAnswer(codes, updateUrl)));
  }
  void AnswerUsercheck(TextView body) { b_.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(Text(body))); }
  // The URL of a list download for the typed (trimmed) credentials.
  std::string ListUrl(const char* path, TextView user, TextView password) const {
    // Expects texts that are already trimmed, since the token is computed from them. The doubled
    // ampersand is part of the expected address, and the user name is form-encoded.
    return "http://10.0.0.1:80" + std::string(path) +
           "?viewstr=" + TextToUtf8(ListViewTokenFor(user, password)) +
           "&&viewuser=" + FormUrlEncode(user);
  }
  int RequestsTo(const std::string& url) const {
    int count = 0;
    // Adds 1 for each exact match of the whole address, so another language variant or another
    // token is not counted.
    for (const std::string& requested : b_.http.RequestedUrls()) count += requested == url;
    return count;
  }
  const LoginWindowState& Login() const { return login_.State(); }
  const MainWindowState& Main() const { return main_.State(); }

  // The order of these members matters: the parts use the bench's loop, the main window model uses
  // the parts, and the login model uses the main window model. Destruction runs the other way
  // round, so no model outlives what it refers to.
  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  LoginWindowModel login_{b_.context, main_};
};

TEST_F(LoginWindowTest, EmptyFieldsAreRefusedWithTheFocusOnTheEmptyOne) {
  struct Case {
    const char16_t* user;
    const char16_t* password;
    const char16_t* message;
    LoginWindowControl focus;
  };
  const Case cases[] = {
      {u"", u"", u"账号不能为空", LoginWindowControl::edt_user},
      {u"", u"pw", u"账号不能为空", LoginWindowControl::edt_user},
      {u"alice", u"", u"密码必须输入", LoginWindowControl::edt_pass},
  };
  for (const Case& c : cases) {
    // The prompts of the previous row are dropped, so that the check for exactly one prompt holds
    // for each row.
    b_.prompt.requests.clear();
    Type(c.user, c.password);
    login_.btn_loginClick();
    ASSERT_EQ(b_.prompt.requests.size(), 1u);
    EXPECT_EQ(b_.prompt.requests[0],
              (PromptRequest{PromptIcon::Warning, PromptButtons::Ok, u"Dezor v2.1", c.message}));
    EXPECT_EQ(Login().focus.target, c.focus);
  }
  // The field check comes before any network traffic, so not even discovery may have been asked.
  EXPECT_TRUE(b_.http.Requests().empty());
  EXPECT_FALSE(Login().closeRequested);
}

TEST_F(LoginWindowTest, EnterInAnEditLogsIn) {
  Type(u"", u"");
  // An ordinary character must do nothing; only code 13, the Enter key, starts the login. With
  // empty fields the refusal message proves that the login ran, without any scripted server.
  login_.EditKeyPress(u'a');
  EXPECT_TRUE(b_.prompt.requests.empty());
  login_.EditKeyPress(13);
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{u"账号不能为空"});
}

TEST_F(LoginWindowTest, DiscoveryShowsItsStatusBeforeAskingAndEndsTheAttemptWhenNoHostAnswers) {
  // A message waiting in the queue runs where the handler lets pending messages
  // run: by then the status line must show the connecting text.
  Label statusWhilePending;
  // Starts at a value that fails the check for 0 below, in case the posted message never runs.
  std::size_t requestsBeforePending = 99;
  // The message is posted before the click and runs during it, so the locals captured by reference
  // are still alive.
  b_.loop.PostToMainThread([&] {
    statusWhilePending = Login().Label3;
    requestsBeforePending = b_.http.Requests().size();
  });
  b_.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(u""));  // empty = unreachable
  Type(u"alice", u"pw");
  login_.btn_loginClick();

  EXPECT_EQ(requestsBeforePending, 0u);
  EXPECT_EQ(statusWhilePending.text, u"请稍候，正在向主节点获取连接信息......");
  EXPECT_TRUE(statusWhilePending.visible);
  EXPECT_EQ(statusWhilePending.fontColor, kRed);
  // The order is checked as well as the addresses: primary first, then fallback, each once.
  EXPECT_EQ(b_.http.RequestedUrls(), (std::vector<std::string>{kPrimaryDiscovery, kFallbackDiscovery}));
  EXPECT_EQ(b_.prompt.Texts(),
            std::vector<Text>{u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试"});
  // The status line is hidden again after the failure, so the connecting text does not linger
  // beside the prompt.
  EXPECT_FALSE(Login().Label3.visible);
  EXPECT_FALSE(Login().closeRequested);
  EXPECT_FALSE(b_.session.LoggedIn);
}

TEST_F(LoginWindowTest, RejectedAnswersKeepTheWindowOpenWithTheirMessage) {
  struct Case {
    const char16_t* answer;  // nullptr: neither address answers
    const char16_t* message;
    bool statusShown;  // the message also in the status line
  };
  const Case cases[] = {
      {nullptr, u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试", false},
      {u"", u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试", false},
      {u"error", u"用户名或密码错误", true},
      {u"expire", u"此帐户已过期，请及时充值后才能使用此功能", true},
      {u"useup", u"此帐户免费测试时间已经用完，请注册正式帐户", true},
  };
  for (const Case& c : cases) {
    // A new bench for each row keeps the prompts, session and window state of one rejection out of
    // the next.
    test::UiTestBench b;
    test::MainWindowTestParts parts(b.loop);
    MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
    LoginWindowModel login(b.context, main);
    b.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(DiscoveryAnswer(u"2.1-0-1")));
    // For the null row nothing is scripted for the login address, so the attempt finds no answer
    // on either server.
    if (c.answer) b.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(c.answer));
    login.MutableState().edt_user.text = u"alice";
    login.MutableState().edt_pass.text = u"pw";
    login.btn_loginClick();

    const Text answer = c.answer ? Text(c.answer) : Text(u"(none)");
    EXPECT_EQ(b.prompt.requests.back().text, c.message) << TextToUtf8(answer);
    EXPECT_EQ(b.prompt.requests.back().icon, PromptIcon::Warning);
    // When the server does not answer, the status line ends up hidden; when it answers with a
    // status word, the line stays visible and repeats the prompt's message.
    EXPECT_EQ(login.State().Label3.visible, c.statusShown) << TextToUtf8(answer);
    if (c.statusShown) {
      EXPECT_EQ(login.State().Label3.text, c.message);
    }
    // The focus goes to the user name for every rejection, even when the password may be the wrong
    // part.
    EXPECT_EQ(login.State().focus.target, LoginWindowControl::edt_user);
    EXPECT_FALSE(login.State().closeRequested);
    EXPECT_FALSE(b.session.LoggedIn);
    EXPECT_EQ(main.State().userlabel.text, u"");
  }
}

TEST_F(LoginWindowTest, AnAcceptedLoginFillsTheMainWindowLoadsTheListsAndCloses) {
  // The last code, 2, turns on game routing and with it the route list request. The next test uses
  // 1 and expects no such request.
  AnswerDiscovery(u"2.1-0-2");
  AnswerUsercheck(u"有效期至2030-01-01");
  // The list address is built from the trimmed name, although the name is typed with spaces below;
  // an untrimmed token would miss this scripted answer.
  b_.http.AnswerUrl(ListUrl(kLineListPath, u"alice", u"pw"),
                    ScriptedHttp::Body(u"[Asia]\nTokyo 1=1.2.3.4,a,b,1\n"));
  b_.http.AnswerUrl(ListUrl(kRouteListPath, u"alice", u"pw"),
                    ScriptedHttp::Body(u"[其它所有游戏]\n1=0.0.0.0|0.0.0.0\n[Game B]\n1=5.6.7.0|255.255.255.0\n"));
  Type(u" alice ", u"pw");
  login_.btn_loginClick();

  EXPECT_TRUE(Login().closeRequested);
  EXPECT_TRUE(b_.session.LoggedIn);
  EXPECT_EQ(Main().userlabel.text, u"用户名：alice  有效期至2030-01-01");
  EXPECT_EQ(Main().statuslabel.text, u"未连接");
  EXPECT_EQ(Main().localiplabel.text, u"本地IP为：203.0.113.7");
  ASSERT_TRUE(b_.session.LineCatalogue);
  EXPECT_EQ(b_.session.LineCatalogue->SectionNames(), std::vector<Text>{u"Asia"});
  EXPECT_EQ(Main().routetype.items, (std::vector<Text>{u"其它所有游戏", u"Game B"}));
  // The items are replaced by the sections of the route list, in its order, and the first one is
  // selected.
  EXPECT_EQ(Main().routetype.selected, 0);
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(LoginWindowTest, WithoutGameRoutingNoRouteListIsRequested) {
  AnswerDiscovery(u"2.1-0-1");
  AnswerUsercheck(u"ok until 2030");
  Type(u"alice", u"pw");
  login_.btn_loginClick();

  EXPECT_TRUE(Login().closeRequested);
  // The single line list request shows that the loading stage was reached, so the 0 below is a
  // decision and not an early stop.
  EXPECT_EQ(RequestsTo(ListUrl(kLineListPath, u"alice", u"pw")), 1);
  EXPECT_EQ(RequestsTo(ListUrl(kRouteListPath, u"alice", u"pw")), 0);
  EXPECT_FALSE(b_.session.RouteCatalogue);
  EXPECT_EQ(Main().routetype.items, std::vector<Text>{u"全部游戏"});  // the design item only
  // Nothing is selected here, unlike after a route list that was requested but came back empty or
  // failed.
  EXPECT_FALSE(Main().routetype.selected);
}

// Without route lists the drop-down list keeps its design item, named in the
// language of the window, and selects it: all traffic is routed.
TEST_F(LoginWindowTest, AnEmptyOrFailedRouteListLeavesTheAllGamesEntrySelectedInEachLanguage) {
  // The index is the position in the drop-down list, one below the session's language number:
  // position 1 is English, which the session holds as 2.
  struct Language {
    const char* name;
    std::optional<int> index;  // none: no language applied, the design captions stay
    const char* variant;       // of the paths whose answers carry text for the user
    const char16_t* allGames;
  };
  const Language languages[] = {
      {"design", std::nullopt, "", u"全部游戏"},
      {"Simplified", 0, "", u"全部游戏"},
      {"English", 1, "_en", u"global"},
      {"Traditional", 2, "_tw", u"全部游戲"},  // converted character by character
  };
  // Three different failures, one at the level of the content, one of the transport and one of the
  // HTTP status, must all lead to the same result.
  const std::pair<const char*, HttpResponse> answers[] = {
      {"empty body", ScriptedHttp::Body(u"")},
      {"time-out", ScriptedHttp::Failure(HttpOutcome::Timeout)},
      {"error status", ScriptedHttp::ErrorStatus(500)},
  };
  for (const Language& language : languages) {
    for (const auto& [answerName, answer] : answers) {
      SCOPED_TRACE(std::string(language.name) + ", " + answerName);
      test::UiTestBench b;
      test::MainWindowTestParts parts(b.loop);
      MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
      LoginWindowModel login(b.context, main);
      // The design row skips the language change altogether, which leaves the session's language
      // unset.
      if (language.index) {
        login.MutableState().lang.selected = *language.index;
        login.langChange();
      }
      b.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(DiscoveryAnswer(u"2.1-0-2")));
      const std::string variant = language.variant;
      // The login must be answered at the path of the chosen language, or the attempt would end
      // before the lists are loaded.
      b.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21" + variant + ".php",
                       ScriptedHttp::Body(u"valid"));
      const std::string routeListPath = "/sysadmin/gameapi/routelistzelvo21" + variant + ".php";
      const std::string routeList = ListUrl(routeListPath.c_str(), u"alice", u"pw");
      b.http.AnswerUrl(routeList, answer);
      login.MutableState().edt_user.text = u"alice";
      login.MutableState().edt_pass.text = u"pw";
      login.btn_loginClick();

      ASSERT_TRUE(b.session.LoggedIn);
      const std::vector<std::string> urls = b.http.RequestedUrls();
      // Exactly one request proves that the list was asked for and not repeated, so the selection
      // checked below is the response to a failed answer.
      EXPECT_EQ(std::count(urls.begin(), urls.end(), routeList), 1);
      EXPECT_FALSE(b.session.RouteCatalogue);
      EXPECT_EQ(main.State().routetype.items, std::vector<Text>{language.allGames});
      EXPECT_EQ(main.State().routetype.selected, 0);
      // The entry is selected but the list stays hidden, as there is nothing to choose from.
      EXPECT_FALSE(main.State().routetype.visible);
    }
  }
}

TEST_F(LoginWindowTest, AUserNameOfSpacesPassesTheCheckAndIsSentEmpty) {
  AnswerDiscovery(u"2.1-0-1");
  AnswerUsercheck(u"error");
  // The three spaces count as typed text in the field check, and trimming happens only afterwards.
  // The password loses its outer spaces in the same way.
  Type(u"   ", u" pw ");
  login_.btn_loginClick();

  ASSERT_EQ(RequestsTo(kUsercheck), 1);
  for (const HttpRequest& request : b_.http.Requests()) {
    if (request.url == kUsercheck) {
      EXPECT_EQ(request.body, "UserID=&Upassword=pw");
    }
  }
}

TEST_F(LoginWindowTest, ARetryAfterAWrongPasswordLogsIn) {
  AnswerDiscovery(u"2.1-0-1");
  AnswerUsercheck(u"error");
  Type(u"alice", u"wrong");
  login_.btn_loginClick();
  ASSERT_FALSE(Login().closeRequested);

  // Scripting the same address again replaces its earlier answer, so the second attempt is
  // accepted.
  AnswerUsercheck(u"valid");
  Type(u"alice", u"right");
  login_.btn_loginClick();
  EXPECT_TRUE(Login().closeRequested);
  EXPECT_EQ(b_.session.UserPassword, u"right");
  EXPECT_EQ(RequestsTo(kPrimaryDiscovery), 2);  // discovery runs for every attempt
}

TEST_F(LoginWindowTest, VersionGatePaths) {
  // What the user does with the update prompt. CloseBox presses no button at all and must have the
  // same effect as Later.
  enum class PromptAction { NotShown, Download, Later, CloseBox };
  struct Case {
    const char* name;
    const char16_t* codes;
    const char16_t* updateUrl;
    PromptAction prompt;
    bool loginSent;
    std::vector<Text> opened;
    bool reminderStarted;
  };
  // The middle code is the update mode: 0 lets the login through, 3 ends the attempt without a
  // prompt, and 1 asks the user. For 2.2-3-1 the download address is opened and no credentials are
  // sent. If that address is not a web address, nothing is opened, yet the attempt still ends.
  const Case cases[] = {
      {"none", u"2.1-0-1", u"http://update.test/new.exe", PromptAction::NotShown, true, {}, false},
      {"forced", u"2.2-3-1", u"http://update.test/new.exe", PromptAction::NotShown, false,
       {u"http://update.test/new.exe"}, true},
      {"forced, not a web address", u"2.2-3-1", u"file:///C:/evil.exe", PromptAction::NotShown,
       false, {}, true},
      {"offered, download", u"2.2-1-1", u"http://update.test/new.exe", PromptAction::Download,
       false, {u"http://update.test/new.exe"}, true},
      {"offered, later", u"2.2-1-1", u"http://update.test/new.exe", PromptAction::Later, true, {},
       true},
      {"offered, close box", u"2.2-1-1", u"http://update.test/new.exe", PromptAction::CloseBox,
       true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    test::MainWindowTestParts parts(b.loop);
    MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
    LoginWindowModel login(b.context, main);
    Text statusDuringPrompt;
    // Runs while btn_loginClick is still waiting for the prompt, so it can act as the user and
    // also see the status line as it stands at that moment.
    b.launcher.onUpdatePrompt = [&] {
      statusDuringPrompt = login.State().Label3.text;
      UpdatePromptModel prompt(b.context);
      prompt.FormShow();
      if (c.prompt == PromptAction::Download) prompt.sButton1Click();
      if (c.prompt == PromptAction::Later) prompt.sButton2Click();
    };
    b.http.AnswerUrl(kPrimaryDiscovery, ScriptedHttp::Body(DiscoveryAnswer(c.codes, c.updateUrl)));
    b.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(u"valid"));
    login.MutableState().edt_user.text = u"alice";
    login.MutableState().edt_pass.text = u"pw";
    login.btn_loginClick();

    const bool promptShown = c.prompt != PromptAction::NotShown;
    EXPECT_EQ(b.launcher.shown.size(), promptShown ? 1u : 0u);
    if (promptShown) {
      // The notice must already be in the status line when the prompt appears, not only after it
      // is answered.
      EXPECT_EQ(statusDuringPrompt,
                u"已经新版本，旧版本可能无法使用，建议您下载最新版本");
    }
    int usercheckRequests = 0;
    // Counts the login requests alone; discovery is asked in every row and would blur the result.
    for (const std::string& url : b.http.RequestedUrls()) usercheckRequests += url == kUsercheck;
    EXPECT_EQ(usercheckRequests, c.loginSent ? 1 : 0);
    EXPECT_EQ(b.session.LoggedIn, c.loginSent);
    EXPECT_TRUE(login.State().closeRequested);  // by the login or by the update path
    EXPECT_EQ(b.shell.opened, c.opened);
    // The reminder timer starts whenever a newer version is found, including the rows where the
    // user puts it off and logs in anyway.
    EXPECT_EQ(main.TimerNamed("vercheck").Enabled(), c.reminderStarted);
  }
}

TEST_F(LoginWindowTest, BannerAndButtons) {
  login_.FormShow();
  EXPECT_EQ(Login().wb1.url, u"http://banner.test:8000/zelvoclient21/top.htm");
  // The serial shows that the banner was told to navigate once, which the address alone would not
  // reveal.
  EXPECT_EQ(Login().wb1.navigate.serial, 1u);

  login_.sButton2Click();
  EXPECT_EQ(b_.shell.opened, std::vector<Text>{u"https://www.dezor.example/buy.html"});
  login_.sButton1Click();
  EXPECT_EQ(b_.launcher.shown, std::vector<std::string>{"registration"});
  // Opening the purchase page or the registration window leaves the login window open; only the
  // exit button asks it to close.
  EXPECT_FALSE(Login().closeRequested);
  login_.btn_exitClick();
  EXPECT_TRUE(Login().closeRequested);
  EXPECT_FALSE(b_.session.LoggedIn);
}

// --- Remembered login and language ---

class LoginWindowStartTest : public LoginWindowTest {
 protected:
  // Has to be called before FormCreate, which is where the saved values are read.
  void Store(TextView name, sim::SimValue value) { b_.registry.Set(b_.keys.user, name, value); }
};

TEST_F(LoginWindowStartTest, RemembersOnlyWhileTheBoxIsChecked) {
  Store(u"savepassword", std::uint32_t{1});
  Store(u"username", Text(u"alice"));
  Store(u"password", Text(u"oldpw"));  // as an earlier version stored it
  login_.FormCreate();
  EXPECT_TRUE(Login().chkpass.checked);
  EXPECT_EQ(Login().edt_user.text, u"alice");
  EXPECT_EQ(Login().edt_pass.text, u"oldpw");

  // Logging in with the box unchecked keeps the old values but stops reading them.
  AnswerDiscovery(u"2.1-0-1");
  AnswerUsercheck(u"valid");
  // Clears only the box; the name and password that FormCreate filled in are what the login sends.
  login_.MutableState().chkpass.checked = false;
  login_.btn_loginClick();
  ASSERT_TRUE(Login().closeRequested);
  // The name is still in the registry after this login, so the empty fields checked below come
  // from the cleared flag and not from deleted values.
  EXPECT_EQ(b_.registry.Get(b_.keys.user, u"username"), sim::SimValue(Text(u"alice")));

  // A second model on the same registry plays the part of the next program start.
  LoginWindowModel next(b_.context, main_);
  next.FormCreate();
  EXPECT_FALSE(next.State().chkpass.checked);
  EXPECT_EQ(next.State().edt_user.text, u"");
  EXPECT_EQ(next.State().edt_pass.text, u"");
}

TEST_F(LoginWindowStartTest, WithoutASavedLanguageTheDesignCaptionsStay) {
  login_.FormCreate();
  EXPECT_EQ(b_.session.UiLanguage, 0);
  EXPECT_EQ(Login().lang.selected, 0);
  // The design caption differs from the one in the Simplified table, which the double-click test
  // expects. Seeing it here proves that no language was applied, even though position 0 is
  // selected.
  EXPECT_EQ(Login().btn_login.text, u"登  陆");
  EXPECT_EQ(Login().caption, u"Dezor v2.1");
  EXPECT_EQ(Main().mm1.N2.text, u"帐户管理");
}

TEST_F(LoginWindowStartTest, TheSavedLanguageIsAppliedToBothWindows) {
  // The saved text is a list position, so 1 becomes language 2, English.
  Store(u"savelang", Text(u"1"));
  login_.FormCreate();
  EXPECT_EQ(b_.session.UiLanguage, 2);
  EXPECT_EQ(b_.title.text, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(Login().caption, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(Login().btn_login.text, u"Login");
  EXPECT_EQ(Login().Label3.text, u"Welcome to use Dezor Network Game Client v2.1");
  EXPECT_EQ(Main().caption, u"Dezor Network Game Client v2.1");
  EXPECT_EQ(Main().mm1.N2.text, u"User Management");
  EXPECT_EQ(Main().vt1Columns[2].text, u"Online rate");
  EXPECT_EQ(Main().routetype.items, std::vector<Text>{u"global"});
}

TEST_F(LoginWindowStartTest, TraditionalConvertsEveryCaptionOfBothTables) {
  login_.MutableState().lang.selected = 2;
  // Selecting an entry in the state changes nothing by itself; this handler sets the session's
  // language and rewrites the captions of both windows.
  login_.langChange();
  const ChineseConverter& converter = b_.converter;
  EXPECT_EQ(b_.session.UiLanguage, 3);
  EXPECT_EQ(b_.title.text, converter.ToTraditional(u"Dezor v2.1"));

  // Every row of each table has its control in the window's state, holding the
  // converted Simplified caption.
  LoginWindowState login = Login();
  // The window state was copied because a slot takes the whole state and returns a pointer into
  // it, so the copy must live as long as the pointers are used.
  for (const CaptionRow& row : LoginWindowCaptionTable()) {
    bool found = false;
    for (const auto& slot : LoginWindowCaptionSlots()) {
      if (slot.control != row.control) continue;
      found = true;
      const Text* text = slot.text(login);
      ASSERT_NE(text, nullptr) << TextToUtf8(row.control);
      EXPECT_EQ(*text, converter.ToTraditional(row.simplified)) << TextToUtf8(row.control);
    }
    // Catches a table row with no slot, which the inner loop would otherwise pass over in silence.
    EXPECT_TRUE(found) << TextToUtf8(row.control);
  }
  MainWindowState main = Main();
  // The same check for the main window, whose captions must change although the language was
  // chosen in the login window.
  for (const CaptionRow& row : MainWindowCaptionTable()) {
    bool found = false;
    for (const auto& slot : MainWindowCaptionSlots()) {
      if (slot.control != row.control) continue;
      found = true;
      const Text* text = slot.text(main);
      ASSERT_NE(text, nullptr) << TextToUtf8(row.control);
      EXPECT_EQ(*text, converter.ToTraditional(row.simplified)) << TextToUtf8(row.control);
    }
    EXPECT_TRUE(found) << TextToUtf8(row.control);
  }
  // A few controls named directly, so the slots cannot point at the wrong control.
  EXPECT_EQ(Login().btn_login.text, u"登  錄");
  EXPECT_EQ(Main().mm1.N2.text, u"用戶管理");
  EXPECT_EQ(Main().taskmenu1.N16.text, converter.ToTraditional(u"高级设置"));
  EXPECT_EQ(Main().linemenu.N18.text, converter.ToTraditional(u"启动加速"));
  EXPECT_EQ(Main().vt1Columns[1].text, converter.ToTraditional(u"延时(ms)"));
  EXPECT_EQ(Main().routetype.items, std::vector<Text>{u"全部游戲"});
  // Later messages follow the language.
  Type(u"", u"");
  // Empty fields are the shortest way to a message, as they are refused before any request is
  // made.
  login_.btn_loginClick();
  EXPECT_EQ(b_.prompt.requests.back().text, converter.ToTraditional(u"账号不能为空"));
  EXPECT_EQ(b_.prompt.requests.back().title, converter.ToTraditional(u"Dezor v2.1"));
}

TEST_F(LoginWindowStartTest, DoubleClickTogglesBetweenSimplifiedAndEnglish) {
  struct Case {
    int selected;
    int toggled;
    int language;
    const char16_t* loginButton;
  };
  // Only position 0 leads to English; any other goes back to 0. From Traditional at position 2, a
  // double click therefore gives Simplified, language 1, and not English.
  const Case cases[] = {
      {0, 1, 2, u"Login"},
      {1, 0, 1, u"登  录"},
      {2, 0, 1, u"登  录"},
  };
  for (const Case& c : cases) {
    // Sets the position without langChange, so the new captions and language must come from the
    // double-click handler alone.
    login_.MutableState().lang.selected = c.selected;
    login_.langDblClick();
    EXPECT_EQ(Login().lang.selected, c.toggled);
    EXPECT_EQ(b_.session.UiLanguage, c.language);
    EXPECT_EQ(Login().btn_login.text, c.loginButton);
  }
}

TEST_F(LoginWindowStartTest, AnAcceptedLoginRemembersTheLanguageAndTheTypedTexts) {
  AnswerDiscovery(u"2.1-0-1");
  // Only the English login path is scripted, so the login succeeds only if the language chosen
  // below is already in effect when the request is built.
  b_.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21_en.php",
                    ScriptedHttp::Body(u"valid"));
  login_.MutableState().lang.selected = 1;
  login_.langChange();
  login_.MutableState().chkpass.checked = true;
  Type(u" bob ", u"pw1 ");
  login_.btn_loginClick();
  ASSERT_TRUE(Login().closeRequested);
  // The label shows the trimmed name, while the fields restored below keep the spaces as typed.
  EXPECT_EQ(Main().userlabel.text, u"UserName：bob  valid");

  LoginWindowModel next(b_.context, main_);
  next.FormCreate();
  EXPECT_EQ(next.State().edt_user.text, u" bob ");
  EXPECT_EQ(next.State().edt_pass.text, u"pw1 ");
  EXPECT_EQ(next.State().lang.selected, 1);
  // The saved language is not just selected but applied by FormCreate, as the English caption
  // shows.
  EXPECT_EQ(next.State().btn_login.text, u"Login");
}

}  // namespace
}  // namespace dezor
