// The status report of a whole session against the reference control server
// over real HTTP: the login, the lists and the connection check for real, the
// dial on the simulated RAS, the window's timers on the virtual clock. The
// report reaches the server 218 s after the connection came up with its eight
// fields in order, and the online-limit reply of an account with too many
// computers online ends the connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics/LoggedHttp.h"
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

using refserver::RequestRecord;

constexpr char kStatuscheckPath[] = "/sysadmin/useradmin/statuscheckzelvo21.php";

std::vector<RequestRecord> ReportsOf(refserver::RefServer& server) {
  std::vector<RequestRecord> reports;
  for (const RequestRecord& record : server.Log().Records()) {
    if (record.path == kStatuscheckPath) reports.push_back(record);
  }
  return reports;
}

std::vector<std::pair<std::string, std::string>> FormOf(const RequestRecord& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& field : record.form) fields.emplace_back(field.name, field.value);
  return fields;
}

class StatusReportRefServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test::StartDemoRefServer();
    test::PointProfileAt(b_.profile, *server_);
    services_.Attach(main_.Lines());
  }
  void TearDown() override {
    server_->Stop();
    EXPECT_EQ(main_.Connection().Machine().RefusedTransitions(), 0);
  }

  // Logs in, lets the window set itself up and connects the first line of
  // the first area, whose credentials the server issues; the dial is up 1 s
  // after it started. Returns when it started.
  std::uint64_t LogInAndConnect(TextView user, TextView password) {
    login_.MutableState().edt_user.text = Text(user);
    login_.MutableState().edt_pass.text = Text(password);
    login_.btn_loginClick();
    EXPECT_TRUE(b_.session.LoggedIn);
    main_.FormShow();
    main_.mainshowTimer();
    EXPECT_EQ(main_.State().IPAddrTxt.SelectedText(), u"上海电信01");
    const std::uint64_t dialAt = b_.loop.Now();
    main_.btn_connClick();
    b_.loop.AdvanceTo(dialAt + 1000);
    EXPECT_EQ(main_.Connection().Phase(), ConnectionPhase::Connected);
    EXPECT_FALSE(main_.Connection().Record().dialsWithAccountPassword);
    return dialAt;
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

TEST_F(StatusReportRefServerTest, TheServerRecordsTheEightFieldsInOrder218SecondsAfterConnecting) {
  const std::uint64_t dialAt = LogInAndConnect(u"demo", u"demo123");
  b_.loop.AdvanceTo(dialAt + 218999);
  EXPECT_TRUE(ReportsOf(*server_).empty());
  b_.loop.AdvanceTo(dialAt + 219000);

  const std::vector<RequestRecord> reports = ReportsOf(*server_);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].listener, "control");
  EXPECT_EQ(reports[0].method, "POST");
  EXPECT_EQ(reports[0].answer, "ok");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"serverip", "127.0.0.11"},
      {"userpeerip", TextToUtf8(b_.session.UserPeerIp)},
      {"clientip", "10.8.0.2"},
      {"uniqueid", TextToUtf8(main_.Connection().Record().uniqueId)},
      {"username", "demo"},
      {"xmitdata", "0"},
      {"recvdata", "0"},
      {"onlinetime", "219000"},
  };
  EXPECT_EQ(FormOf(reports[0]), expected);
  EXPECT_EQ(b_.session.UserPeerIp, u"127.0.0.1");  // as the server saw this computer
  EXPECT_EQ(main_.Connection().Phase(), ConnectionPhase::Connected);
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(StatusReportRefServerTest, TheOnlineLimitReplyOfACrowdedAccountDisconnects) {
  const std::uint64_t dialAt = LogInAndConnect(u"crowded", u"crowded123");
  b_.loop.AdvanceTo(dialAt + 219000);

  const std::vector<RequestRecord> reports = ReportsOf(*server_);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].answer, TextToUtf8(b_.profile.OnlineLimitReply));
  ASSERT_EQ(reports[0].form.size(), 8u);
  EXPECT_EQ(reports[0].form[4].name, "username");
  EXPECT_EQ(reports[0].form[4].value, "crowded");

  EXPECT_EQ(main_.Connection().Phase(), ConnectionPhase::Idle);
  EXPECT_TRUE(parts_.ras.ActiveConnections().empty());
  EXPECT_EQ(main_.State().statuslabel.text, u"已经断开");
  EXPECT_TRUE(main_.State().btn_conn.enabled);
  EXPECT_EQ(b_.prompt.Texts(),
            std::vector<Text>{u"您的帐户已经超出在线电脑连接数，请检查以前的连接是否断开"});
  // No more reports for the connection that ended.
  b_.loop.AdvanceTo(dialAt + 219000 + 218000);
  EXPECT_EQ(ReportsOf(*server_).size(), 1u);
}

}  // namespace
}  // namespace dezor
