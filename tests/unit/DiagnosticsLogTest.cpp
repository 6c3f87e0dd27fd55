// What the client writes to the diagnostics log: failed HTTP exchanges with
// host, path and cause only; the outcome of each login attempt as its status
// word; the sizes of the lists; probe failures once per change; the command
// that opens the log file.
#include <gtest/gtest.h>

#include "core/diagnostics/LoggedHttp.h"
#include "core/diagnostics/LoggedPinger.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "platform/sim/SimPinger.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::LogLine;
using sim::ScriptedHttp;

TEST(LoggedHttpTest, OnlySchemeFreeHostAndPathOfTheUrlAreKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://10.0.0.1:80/sysadmin/x.php?viewstr=abcd1234&&viewuser=bob", "10.0.0.1:80/sysadmin/x.php"},
      {"http://host.test/a/b#frag", "host.test/a/b"},
      {"http://user:secret@host.test:81/p?q", "host.test:81/p"},
      {"http://host.test?viewstr=t", "host.test"},
      {"https://h/", "h/"},
      {"no-scheme/p?x", "no-scheme/p"},
      {"", ""},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(UrlForLog(url), expected) << url;
}

TEST(LoggedHttpTest, FailuresAreLoggedWithTheirCauseAndAnswersPassThrough) {
  sim::ScriptedHttp inner;
  sim::MemoryLog log;
  LoggedHttp http(inner, log);
  const std::pair<HttpResponse, const char*> failures[] = {
      {ScriptedHttp::Failure(HttpOutcome::Timeout), "timeout"},
      {ScriptedHttp::Failure(HttpOutcome::ConnectFailed), "connection failed"},
      {ScriptedHttp::Failure(HttpOutcome::TooLarge), "answer too large"},
      {ScriptedHttp::Failure(HttpOutcome::Failed), "broken or dropped answer"},
      {ScriptedHttp::ErrorStatus(503), "HTTP status 503"},
  };
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php?k=v";
  post.body = "UserID=bob&Upassword=hunter2";
  for (const auto& [response, cause] : failures) {
    inner.Enqueue(response);
    EXPECT_EQ(http.Send(post).outcome, response.outcome);
  }
  inner.Enqueue(ScriptedHttp::Body(u"ok body"));
  const HttpResponse answer = http.Send(post);
  EXPECT_EQ(answer.body, u"ok body");
  EXPECT_EQ(inner.Requests().back().body, post.body) << "the request goes on unchanged";

  const std::vector<LogLine> lines = log.Lines();
  ASSERT_EQ(lines.size(), std::size(failures)) << "an answered exchange is not logged";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], (LogLine{LogLevel::Warning, "http",
                                 u"POST 10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php failed: " +
                                     Utf8ToText(failures[i].second)}));
  }
}

// A login window and its main window, on scripted HTTP.
class LoginLogTest : public ::testing::Test {
 protected:
  static constexpr char kDiscovery[] = "http://disc1.test:8000/sysadmin/useradmin/netcheckzelvo21.php";
  static constexpr char kUsercheck[] = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php";

  void LogIn() {
    login_.MutableState().edt_user.text = u"alice";
    login_.MutableState().edt_pass.text = u"pw-secret";
    login_.btn_loginClick();
  }
  std::vector<Text> Messages(const char* area) const {
    std::vector<Text> messages;
    for (const LogLine& line : b_.diagnostics.Lines()) {
      if (line.area == area) messages.push_back(line.message);
    }
    return messages;
  }

  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  LoginWindowModel login_{b_.context, main_};
};

TEST_F(LoginLogTest, EachAttemptLogsTheDiscoveryAndTheStatusWordOfTheAnswer) {
  b_.http.AnswerUrl(kDiscovery, ScriptedHttp::Body(u"1.2.3.4-5.6.7.8|2.1-0-1|10.0.0.1:80|(u)|2"));
  struct Case {
    const char16_t* answer;
    const char16_t* word;
  };
  const Case cases[] = {
      {u"", u"no answer"},
      {u"error", u"error"},
      {u"expire", u"expire"},
      {u"useup", u"useup"},
      {u"valid until 2027-01-01, account 778899", u"accepted"},
  };
  for (const Case& c : cases) {
    b_.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(c.answer));
    LogIn();
  }
  std::vector<Text> expected;
  for (const Case& c : cases) expected.push_back(c.word);
  EXPECT_EQ(Messages("login"), expected);
  const std::vector<Text> discovery = Messages("discovery");
  ASSERT_EQ(discovery.size(), 2 * std::size(cases));
  EXPECT_EQ(discovery[0], u"answered");
  EXPECT_EQ(discovery[1], u"version gate: proceed with login");
  // The accepted answer's account text stays out of the log; the lists that
  // could not be fetched are logged as empty.
  for (const LogLine& line : b_.diagnostics.Lines()) {
    EXPECT_EQ(line.message.find(u"778899"), Text::npos) << TextToUtf8(line.message);
    EXPECT_EQ(line.message.find(u"pw-secret"), Text::npos) << TextToUtf8(line.message);
  }
  EXPECT_EQ(Messages("lists"), std::vector<Text>{u"line list: empty"});
}

TEST_F(LoginLogTest, SilentDiscoveryAndListSizesAreLogged) {
  LogIn();  // nothing answers
  EXPECT_EQ(Messages("discovery"), std::vector<Text>{u"no answer from either host"});
  EXPECT_TRUE(Messages("login").empty());

  b_.http.AnswerUrl(kDiscovery, ScriptedHttp::Body(u"1.2.3.4-5.6.7.8|2.1-0-2|10.0.0.1:80|(u)|2"));
  b_.http.AnswerUrl(kUsercheck, ScriptedHttp::Body(u"ok"));
  const std::string lists = "?viewstr=" + TextToUtf8(ListViewTokenFor(u"alice", u"pw-secret")) +
                            "&&viewuser=alice";
  b_.http.AnswerUrl("http://10.0.0.1:80/sysadmin/useradmin/vpnlistzelvo21.php" + lists,
                    ScriptedHttp::Body(u"[East]\nA=1\nB=2\n[West]\nC=3\n"));
  b_.http.AnswerUrl("http://10.0.0.1:80/sysadmin/gameapi/routelistzelvo21.php" + lists,
                    ScriptedHttp::Body(u"[Game]\n1=10.0.0.0/8\n"));
  LogIn();
  EXPECT_EQ(Messages("lists"), (std::vector<Text>{u"line list: 2 sections, 3 entries",
                                                  u"route lists: 1 section, 1 entry"}));
}

TEST_F(LoginLogTest, ViewLogOpensTheLogFileAndSaysSoWhenItCannot) {
  main_.viewlogClick();
  EXPECT_TRUE(b_.shell.opened.empty()) << "a log kept in memory has no file to open";

  const Text path = u"C:\\Users\\alice\\AppData\\Local\\Dezor\\dezor.log";
  b_.diagnostics.SetFilePath(path);
  main_.viewlogClick();
  EXPECT_EQ(b_.shell.opened, std::vector<Text>{path});
  EXPECT_TRUE(b_.prompt.requests.empty());

  b_.shell.succeeds = false;
  b_.session.UiLanguage = 2;
  main_.viewlogClick();
  EXPECT_EQ(b_.prompt.requests,
            (std::vector<PromptRequest>{{PromptIcon::Warning, PromptButtons::Ok, u"Dezor v2.1",
                                         u"Cannot open the log file: " + path}}));
}

}  // namespace
}  // namespace dezor

namespace dezor {
namespace {

TEST(LoggedPingerTest, AHostIsLoggedWhenItStartsOrChangesFailingNotOnEveryPass) {
  sim::SimPinger inner;
  sim::MemoryLog log;
  LoggedPinger pinger(inner, log);
  using P = sim::SimPinger;
  inner.Script(u"10.0.0.1", {P::Loss(), P::Loss(), P::Loss(), P::Reply(20), P::Loss()});
  inner.Script(u"bad.example", P::Unresolved());
  inner.Script(u"10.0.0.9", {P::Throw(), P::Throw(), P::Reply(5)});
  const EchoSettings settings;
  for (int pass = 0; pass < 5; ++pass) {
    EXPECT_NO_THROW(pinger.Echo(u"10.0.0.1", settings));
    pinger.Echo(u"bad.example", settings);
    if (pass < 2) {
      EXPECT_THROW(pinger.Echo(u"10.0.0.9", settings), sim::SimPingerFault) << "errors go on";
    } else {
      EXPECT_EQ(pinger.Echo(u"10.0.0.9", settings).status, EchoStatus::Reply);
    }
  }
  std::vector<Text> messages;
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.area, "probe");
    messages.push_back(line.message);
  }
  EXPECT_EQ(messages, (std::vector<Text>{u"10.0.0.1: no reply", u"bad.example: name does not resolve",
                                         u"10.0.0.9: error: scripted pinger fault",
                                         u"10.0.0.1: no reply"}));
}

}  // namespace
}  // namespace dezor
