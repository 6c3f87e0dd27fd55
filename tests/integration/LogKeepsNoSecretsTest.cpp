// The diagnostics log never holds a secret: a whole session against the
// reference control server over real HTTP (a refused and an accepted login,
// the list downloads, the main window's set-up with the check digests, the
// connection check with issued credentials, and failed exchanges whose URLs
// and bodies carry the token, the digests and the check code) is logged, and
// then the whole log is searched for every secret of the session.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/LoggedHttp.h"
#include "core/protocol/ConnectionCheck.h"
#include "core/ui/LoginWindowModel.h"
#include "core/ui/MainWindowLineServices.h"
#include "core/ui/MainWindowModel.h"
#include "integration/DemoRefServer.h"
#include "platform/native/HttplibClient.h"
#include "refserver/RefServer.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using refserver::FaultKind;
using refserver::FaultRule;

class LogKeepsNoSecretsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test::StartDemoRefServer();
    test::PointProfileAt(b_.profile, *server_);
    services_.Attach(main_.Lines());
  }
  void TearDown() override { server_->Stop(); }

  void FailEverywhere(const std::string& path) {
    for (const char* listener : {"control", "fallback"}) {
      FaultRule rule;
      rule.path = path;
      rule.listener = listener;
      rule.kind = FaultKind::Http500;
      server_->Faults().Add(rule);
    }
  }
  void LogInAs(TextView user, TextView password) {
    login_.MutableState().edt_user.text = Text(user);
    login_.MutableState().edt_pass.text = Text(password);
    login_.btn_loginClick();
  }
  std::vector<std::string> LogText() const {
    std::vector<std::string> lines;
    for (const sim::LogLine& line : b_.diagnostics.Lines()) {
      lines.push_back(line.area + ": " + TextToUtf8(line.message));
    }
    return lines;
  }
  // Whether `needle` occurs in `line` with no letter or digit right beside it:
  // a three-digit check code must not be found inside a port number.
  static bool HasWord(const std::string& line, const std::string& needle) {
    for (std::size_t at = line.find(needle); at != std::string::npos;
         at = line.find(needle, at + 1)) {
      const bool before = at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1]));
      const std::size_t end = at + needle.size();
      const bool after = end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]));
      if (!before && !after) return true;
    }
    return false;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : LogText()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<refserver::RefServer> server_;
  test::UiTestBench b_;
  native::HttplibClient network_;
  LoggedHttp http_{network_, b_.diagnostics};
  MainWindowLineServices services_{b_.services};
  ClientContext context_{b_.session, b_.title,    b_.localizer, b_.profile, b_.settings,
                         http_,      b_.registry, b_.loop,      b_.facts,   b_.prompt,
                         b_.shell,   b_.tray,     b_.files,     b_.launcher, services_,
                         b_.diagnostics, b_.process};
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{context_, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  LoginWindowModel login_{context_, main_};
};

TEST_F(LogKeepsNoSecretsTest, AWholeSessionLeavesNoSecretInTheLog) {
  LogInAs(u"demo", u"wrong-pass-77");
  ASSERT_FALSE(b_.session.LoggedIn);
  LogInAs(u" demo ", u"demo123");
  ASSERT_TRUE(b_.session.LoggedIn);
  main_.FormShow();
  main_.mainshowTimer();  // the set-up step: the check digests
  ASSERT_FALSE(b_.session.CheckDigestA.empty());

  const ConnectionCheckResult issued =
      FormDialCredentials(http_, b_.session, b_.profile, b_.localizer, u"127.0.0.31", u"2");
  ASSERT_EQ(issued.outcome, ConnectionCheckOutcome::Dial);
  ASSERT_EQ(issued.credentials.userName, u"hk_demo");
  ASSERT_FALSE(issued.checkCode.empty());

  // Failed exchanges: the refresh's URL carries the list token and the user
  // name, the connection check's body the password and the check code.
  FailEverywhere("/sysadmin/useradmin/flushvpnlistzelvo21.php");
  FailEverywhere("/sysadmin/useradmin/ipcheckzelvo21.php");
  main_.N14Click();
  FormDialCredentials(http_, b_.session, b_.profile, b_.localizer, u"127.0.0.31", u"2");

  // What the log must say, so that the search below looks at a real log.
  EXPECT_TRUE(Logged("discovery: answered")) << ::testing::PrintToString(LogText());
  EXPECT_TRUE(Logged("login: error"));
  EXPECT_TRUE(Logged("login: accepted"));
  EXPECT_TRUE(Logged("lists: line list: "));
  EXPECT_TRUE(Logged("http: GET 127.0.0.1:"));
  EXPECT_TRUE(Logged("/sysadmin/useradmin/flushvpnlistzelvo21.php failed: HTTP status 500"));
  EXPECT_TRUE(Logged("/sysadmin/useradmin/ipcheckzelvo21.php failed: HTTP status 500"));

  const Session& s = b_.session;
  const std::vector<std::pair<const char*, Text>> secrets = {
      {"password", u"demo123"},
      {"refused password", u"wrong-pass-77"},
      {"UserDigest", s.UserDigest},
      {"PasswordDigest", s.PasswordDigest},
      {"CheckDigestA", s.CheckDigestA},
      {"CheckDigestB", s.CheckDigestB},
      {"check code", issued.checkCode},
      {"list token", s.ListViewToken},
      {"issued user name", issued.credentials.userName},
      {"issued password", issued.credentials.password},
      {"query", u"viewstr="},
      {"form field", u"checkcode="},
  };
  for (const auto& [name, secret] : secrets) {
    ASSERT_FALSE(secret.empty()) << name;
    const std::string needle = TextToUtf8(secret);
    const bool digitsOnly = needle.find_first_not_of("0123456789") == std::string::npos;
    for (const std::string& line : LogText()) {
      const bool found = digitsOnly ? HasWord(line, needle) : line.find(needle) != std::string::npos;
      EXPECT_FALSE(found) << name << " in: " << line;
    }
  }
}

}  // namespace
}  // namespace dezor
