// The connection check and the status report against the reference control
// server over real HTTP: each reply form of the demo lines, the online limit,
// the fields as the server recorded them, and no second attempt on failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/ConnectionCheck.h"
#include "core/protocol/StatusReport.h"
#include "core/settings/ServiceProfile.h"
#include "integration/DemoRefServer.h"
#include "platform/native/HttplibClient.h"
#include "refserver/RefServer.h"

namespace dezor {
namespace {

using refserver::FaultKind;
using refserver::FaultRule;
using refserver::RefServer;
using refserver::RequestRecord;

// Flattens the recorded form into name and value pairs, so that a single vector comparison covers
// the names, the values, their order, and any extra or repeated field.
std::vector<std::pair<std::string, std::string>> FormOf(const RequestRecord& record) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& field : record.form) fields.emplace_back(field.name, field.value);
  return fields;
}

// Drives the connection check and the status report with a session filled in by hand, so no login
// request shows up in the log. The localizer is built from session_ and converter_, so both must
// stay declared above it.
class ConnectionExchangesTest : public ::testing::Test {
 protected:
  // The server has to run before LogIn, which reads its control address and its fallback port.
  void SetUp() override {
    server_ = test::StartDemoRefServer();
    LogIn(u"demo", u"demo123");
  }
  void TearDown() override { server_->Stop(); }

  // The session values an accepted login and the main window's set-up leave.
  void LogIn(TextView user, TextView password) {
    // Starts from an empty session so that nothing of an earlier account survives when a test logs
    // in twice. The assignment is in place: session_ stays the object that localizer_ was built
    // with.
    session_ = Session();
    session_.ControlServerAddress = Utf8ToText(server_->ControlAddress());
    // This is the address of a listener that really answers, so a client that wrongly turned to
    // the fallback would reach the server and leave a record there.
    session_.FallbackServerAddress =
        HostAndPort(u"127.0.0.1", static_cast<std::uint16_t>(server_->Ports().fallback));
    session_.UserName = user;
    session_.UserPassword = password;
    session_.UserPeerIp = u"127.0.0.1";
    // The digests belong to this very user and password. Changing the account in the session
    // without recomputing them would make the server refuse the check code.
    const CheckDigests digests = CheckDigestsFor(profile_, UserDigestFor(profile_, user),
                                                 PasswordDigestFor(profile_, password));
    session_.CheckDigestA = digests.A;
    session_.CheckDigestB = digests.B;
  }

  // Makes the path answer HTTP 500 on both listeners. The requests are still recorded, which lets
  // a test count the attempts and see where each one went.
  void FailEverywhere(const std::string& path) {
    for (const char* listener : {"control", "fallback"}) {
      FaultRule rule;
      rule.path = path;
      rule.listener = listener;
      rule.kind = FaultKind::Http500;
      server_->Faults().Add(rule);
    }
  }

  std::unique_ptr<RefServer> server_;
  ServiceProfile profile_;
  native::HttplibClient http_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
};

// Walks one line address and scheme at a time through FormDialCredentials and compares the
// outcome, the credentials and the number of requests.
TEST_F(ConnectionExchangesTest, EachDemoLineGivesItsDialCredentials) {
  struct Case {
    const char16_t* serverIp;
    const char16_t* scheme;
    ConnectionCheckOutcome outcome;
    // User name, password, and whether the account's own password is dialled. Issued passwords
    // such as demoDz24 go with false, demo123 with true.
    DialCredentials credentials;
  };
  const Case cases[] = {
      {u"127.0.0.11", u"2", ConnectionCheckOutcome::Dial, {u"vpn_demo", u"demoDz24", false}},
      {u"127.0.0.33", u"", ConnectionCheckOutcome::Dial, {u"vpn_demo", u"demoDz24", false}},
      {u"127.0.0.14", u"2", ConnectionCheckOutcome::Dial, {u"demo", u"demo123", true}},
      {u"127.0.0.25", u"2", ConnectionCheckOutcome::Dial, {u"sjz_demo", u"demo123", true}},
      {u"127.0.0.31", u"2", ConnectionCheckOutcome::Dial, {u"hk_demo", u"Hkdemo88", false}},
      {u"127.0.0.32", u"2", ConnectionCheckOutcome::NoReply, {}},
      {u"127.0.0.41", u"2", ConnectionCheckOutcome::NoUserName, {u"", u"demo123", true}},
      {u"127.0.0.42", u"2", ConnectionCheckOutcome::NoUserName, {u"", u"demo123", true}},
      {u"127.0.0.43", u"2", ConnectionCheckOutcome::NoUserName, {u"", u"demo123", true}},
      {u"127.0.0.44", u"2", ConnectionCheckOutcome::NoUserName, {u"", u"demo123", true}},
      // Schemes that never ask the server.
      {u"127.0.0.12", u"1", ConnectionCheckOutcome::Dial, {u"demo", u"demo123", true}},
      {u"127.0.0.22", u"5", ConnectionCheckOutcome::Dial, {u"davuravav05\\demo", u"demo123", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.serverIp));
    // Empties the request log between cases, so the count at the end of the loop belongs to this
    // case alone.
    server_->Reset();
    const ConnectionCheckResult result =
        FormDialCredentials(http_, session_, profile_, localizer_, c.serverIp, c.scheme);

    EXPECT_EQ(result.outcome, c.outcome);
    // Without a reply there are no credentials worth comparing; the outcome alone is the result.
    if (c.outcome != ConnectionCheckOutcome::NoReply) {
      EXPECT_EQ(result.credentials, c.credentials);
    }
    const bool asks = c.scheme != Text(u"1") && c.scheme != Text(u"5");
    EXPECT_EQ(server_->Log().Records().size(), asks ? 1u : 0u);
  }
}

TEST_F(ConnectionExchangesTest, ServerRecordsTheFourFieldsInOrder) {
  FormDialCredentials(http_, session_, profile_, localizer_, u"127.0.0.31", u"2");

  const std::vector<RequestRecord> records = server_->Log().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].listener, "control");
  EXPECT_EQ(records[0].method, "POST");
  EXPECT_EQ(records[0].path, "/sysadmin/useradmin/ipcheckzelvo21.php");
  EXPECT_EQ(records[0].contentType, "application/x-www-form-urlencoded");
  // The check code is written out, not recomputed with the client's own functions, so a change in
  // how the client derives it fails here even if the client still agrees with itself.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"serverip", "127.0.0.31"},
      {"username", "demo"},
      {"Upassword", "demo123"},
      {"checkcode", "3401abe964d29abe174dc804f4a6a348"},
  };
  EXPECT_EQ(FormOf(records[0]), expected);
}

// A refusal is still a reply: the server answers "error" and the client reports NoUserName, not
// NoReply, which is kept for exchanges that bring no usable answer.
TEST_F(ConnectionExchangesTest, WrongCheckCodeGivesNoUserName) {
  // Spoiling one of the two digests is enough for the refusal; the user name and password sent
  // with it remain right.
  session_.CheckDigestB = u"not the digest";
  const ConnectionCheckResult result =
      FormDialCredentials(http_, session_, profile_, localizer_, u"127.0.0.11", u"2");
  EXPECT_EQ(result.outcome, ConnectionCheckOutcome::NoUserName);
  ASSERT_EQ(server_->Log().Records().size(), 1u);
  EXPECT_EQ(server_->Log().Records()[0].answer, "error");
}

// Both exchanges get one attempt on the control server. A repeat on either listener would raise
// the record count above two, and a switch of servers would change the session's address.
TEST_F(ConnectionExchangesTest, FailedExchangesAreNotRetriedOnTheFallback) {
  FailEverywhere("/sysadmin/useradmin/ipcheckzelvo21.php");
  FailEverywhere("/sysadmin/useradmin/statuscheckzelvo21.php");
  // Copied before the failures, since the session itself is what might be changed by them.
  const Text control = session_.ControlServerAddress;

  EXPECT_EQ(FormDialCredentials(http_, session_, profile_, localizer_, u"127.0.0.11", u"2").outcome,
            ConnectionCheckOutcome::NoReply);
  // The connection details and counters are left empty here; the report is sent all the same,
  // which gives the second record.
  EXPECT_EQ(SendStatusReport(http_, session_, {}, profile_, localizer_, {}).verdict,
            StatusReportVerdict::NoAnswer);

  const std::vector<RequestRecord> records = server_->Log().Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].listener, "control");
  EXPECT_EQ(records[1].listener, "control");
  EXPECT_EQ(session_.ControlServerAddress, control);
}

// Runs a check and then a report for two accounts. Only the crowded one gets the online limit
// verdict; the same report for demo is ignored.
TEST_F(ConnectionExchangesTest, StatusReportOfACrowdedAccountEndsTheConnection) {
  struct Case {
    const char16_t* user;
    const char16_t* password;
    StatusReportVerdict verdict;
  };
  const Case cases[] = {
      {u"crowded", u"crowded123", StatusReportVerdict::OnlineLimit},
      {u"demo", u"demo123", StatusReportVerdict::Ignored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.user));
    server_->Reset();
    LogIn(c.user, c.password);
    // Must follow LogIn, which replaces the whole session. Language 2 makes the expected label the
    // English "Disconnected".
    session_.UiLanguage = 2;
    const ConnectionCheckResult check =
        FormDialCredentials(http_, session_, profile_, localizer_, u"127.0.0.11", u"2");
    ASSERT_EQ(check.outcome, ConnectionCheckOutcome::Dial);
    ASSERT_FALSE(check.credentials.dialsWithAccountPassword);  // issued: reports go out

    // Both times are in days. The end lies 218000 / 86400000 of a day after the start 46371.25,
    // and a day has 86400000 ms, so the report must give an onlinetime of 218000.
    const StatusReportResult result = SendStatusReport(
        http_, session_, {u"127.0.0.11", u"2026121594512034512345678", 46371.25}, profile_,
        localizer_,
        {123456, 7890, u"10.8.0.2", 46371.25 + 218000.0 / 86400000.0});

    EXPECT_EQ(result.verdict, c.verdict);
    if (c.verdict == StatusReportVerdict::OnlineLimit) {
      EXPECT_EQ(result.statusLabel, u"Disconnected");
    }
    const std::vector<RequestRecord> records = server_->Log().Records();
    // The connection check made the first record, so the report is records[1].
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].path, "/sysadmin/useradmin/statuscheckzelvo21.php");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"serverip", "127.0.0.11"},
        {"userpeerip", "127.0.0.1"},
        {"clientip", "10.8.0.2"},
        {"uniqueid", "2026121594512034512345678"},
        {"username", TextToUtf8(c.user)},
        {"xmitdata", "123456"},
        {"recvdata", "7890"},
        {"onlinetime", "218000"},
    };
    EXPECT_EQ(FormOf(records[1]), expected);
  }
}

}  // namespace
}  // namespace dezor
