// The connected phase's two timers through the whole main window on the
// virtual clock: `rast12` puts the traffic line in the status bar and the
// traffic label every 4 s, `statuscheck` reports the connection every 218 s
// and ends it on the server's online-limit reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui/MainWindowModel.h"
#include "platform/sim/ScriptedHttp.h"
#include "support/MainWindowTestParts.h"
#include "unit/ConnectionBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;
using sim::SimRasDialScript;
using test::ConnectionBench;

// The host part is the ControlServerAddress that ConnectionBench puts in the session, so the two
// must change together.
constexpr char kStatusUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/statuscheckzelvo21.php";

// Requests to the status report's address, in order.
std::vector<HttpRequest> Reports(const ScriptedHttp& http) {
  std::vector<HttpRequest> reports;
  for (const HttpRequest& request : http.Requests()) {
    // The log also holds the connection check's request, hence the filter. The whole address must
    // match, so a report sent to the fallback server would not be counted here.
    if (request.url == kStatusUrl) reports.push_back(request);
  }
  return reports;
}

// The diagnostics log's lines of one handler ("statuscheck: ...").
std::vector<Text> LinesOf(const sim::MemoryLog& log, TextView handler) {
  std::vector<Text> lines;
  // The colon and space belong to the prefix, so a handler whose name merely starts with the same
  // letters does not match.
  const Text prefix = Text(handler) + u": ";
  for (const sim::LogLine& line : log.Lines()) {
    if (line.area == "connection" && line.message.starts_with(prefix)) {
      lines.push_back(line.message);
    }
  }
  return lines;
}

// A window dialling a line whose credentials the server issues, so that the
// connection is reported.
class ConnectedWatcherTest : public ::testing::Test {
 protected:
  // The fixture's line has scheme "2", which makes the connect ask the server. The reply is an
  // issued name and password, so the dial does not use the account's own password, and that is the
  // condition for the status report to be armed. The fallback address is set so that a wrong retry
  // would have somewhere to go.
  ConnectedWatcherTest() {
    b_.session.UserPeerIp = u"198.51.100.9";
    b_.session.FallbackServerAddress = u"10.0.0.2:7000";
    b_.http.AnswerUrl(test::kIpcheckUrl,
                      ScriptedHttp::Body(Text(test::kVpnAliceTwice) +
                                         b_.profile.IssuedCredentialSeparator +
                                         test::kAliceDz24Credential));
    // "ok" is not the online-limit reply, so reports leave the connection up unless a test scripts
    // another answer.
    AnswerReports(u"ok");
  }
  // This sees only the fixture's own window. Tests that build a ConnectionBench per case are not
  // covered by it and have to check the refused transitions themselves.
  void TearDown() override { EXPECT_EQ(main_.Connection().Machine().RefusedTransitions(), 0); }

  void AnswerReports(TextView reply) { b_.http.AnswerUrl(kStatusUrl, ScriptedHttp::Body(Text(reply))); }
  // The dial starts at 0 and comes up at 800 ms; the dial watcher sees it at
  // 1 s and arms the status report then.
  void ConnectAndWait() {
    // The assertions below return from this helper only; a test that calls it still runs on after
    // a failure here.
    main_.btn_connClick();
    b_.loop.AdvanceTo(1000);
    ASSERT_EQ(bench_.Phase(), ConnectionPhase::Connected);
    ASSERT_FALSE(main_.Connection().Record().dialsWithAccountPassword);
  }
  MainWindowState& State() { return bench_.State(); }

  // The bench comes first because the references below are bound to its parts, and members are
  // initialised in the order of their declaration.
  ConnectionBench bench_{u"2"};
  test::UiTestBench& b_ = bench_.b;
  MainWindowModel& main_ = bench_.main;
  sim::SimRas& ras_ = bench_.parts.ras;
};

// The counters run from the moment the connection is up, the online time from the start of the
// dial. With the connection up at 3 s, the tick at 4 s therefore shows one second of traffic
// beside 00:00:04, and the tick at 8 s shows five seconds of it beside 00:00:08.
TEST_F(ConnectedWatcherTest, TrafficAndOnlineTimeShowEveryFourSecondsInRed) {
  struct Case {
    const char* name;
    int language;
    std::uint32_t sentPerSecond;
    std::uint32_t receivedPerSecond;
    Text atFourSeconds;   // one second after the connection came up
    Text atEightSeconds;  // five seconds after
  };
  // A KB is 1000 bytes, rounded to the nearest: 499 bytes give 0KB and 999 give 1KB, and after
  // five seconds 2495 give 2KB and 4995 give 5KB. The English case rules out 1024, because 12600
  // bytes must show as 13KB.
  const Case cases[] = {
      {"999 and 499 bytes", 1, 999, 499, u"已加速:1KB/0KB  在线时间:00:00:04",
       u"已加速:5KB/2KB  在线时间:00:00:08"},
      {"no bytes", 1, 0, 0, u"已加速:0KB/0KB  在线时间:00:00:04",
       u"已加速:0KB/0KB  在线时间:00:00:08"},
      {"English", 2, 2400, 12600, u"Data:2KB/13KB  Time:00:00:04",
       u"Data:12KB/63KB  Time:00:00:08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a clock that starts at 0 and untouched labels. Scheme "5" connects without
    // asking the server, so no reply has to be scripted.
    ConnectionBench bench(u"5");
    bench.b.session.UiLanguage = c.language;
    bench.parts.ras.SetScript({.connectAfterMs = 3000,
                               .bytesSentPerSecond = c.sentPerSecond,
                               .bytesReceivedPerSecond = c.receivedPerSecond});
    const MainWindowState& s = bench.State();
    bench.main.btn_connClick();

    // One millisecond before the first tick the connection is already up, yet nothing is written:
    // the texts and the red come from the tick, not from connecting.
    bench.b.loop.AdvanceTo(3999);
    EXPECT_EQ(s.datalabel.text, u"");
    EXPECT_EQ(s.StatusBar1_Panel1.text, u"");
    EXPECT_NE(s.linelabel.fontColor, kRed);
    EXPECT_NE(s.datalabel.fontColor, kRed);

    bench.b.loop.AdvanceTo(4000);
    ASSERT_EQ(bench.Phase(), ConnectionPhase::Connected);
    EXPECT_EQ(s.StatusBar1_Panel1.text, c.atFourSeconds);
    EXPECT_EQ(s.datalabel.text, c.atFourSeconds);
    EXPECT_EQ(s.datalabel.fontColor, kRed);
    EXPECT_EQ(s.statuslabel.fontColor, kRed);
    EXPECT_EQ(s.linelabel.fontColor, kRed);

    bench.b.loop.AdvanceTo(8000);
    EXPECT_EQ(s.StatusBar1_Panel1.text, c.atEightSeconds);
    EXPECT_EQ(s.datalabel.text, c.atEightSeconds);
  }
}

// The timer runs from the start of the dial, so its handler must itself hold back until the
// connection is up.
TEST_F(ConnectedWatcherTest, NothingIsShownWhileTheDialNegotiates) {
  ras_.SetScript({.neverDecides = true, .bytesSentPerSecond = 1000});
  main_.btn_connClick();
  // The ticks fall at 4, 8, 12 and 16 s, and the dial is given up at 17 s.
  b_.loop.AdvanceTo(16999);  // four ticks, the deadline not yet
  ASSERT_EQ(bench_.Phase(), ConnectionPhase::Dialing);
  // Without this the empty labels below could simply mean that the timer was off.
  ASSERT_TRUE(bench_.Enabled("rast12"));
  EXPECT_EQ(State().datalabel.text, u"");
  EXPECT_EQ(State().StatusBar1_Panel1.text, u"");
  EXPECT_NE(State().linelabel.fontColor, kRed);
  EXPECT_NE(State().datalabel.fontColor, kRed);
}

// The clock text has no day count and wraps at 24 hours, so 25 hours read 01:00:00. Both moments
// are multiples of 4 s, so the label has just been refreshed when it is read.
TEST_F(ConnectedWatcherTest, TheOnlineTimeStartsAgainAfterADay) {
  ConnectionBench bench(u"5");
  bench.main.btn_connClick();
  bench.b.loop.AdvanceTo(86396000);  // 23:59:56 after the dial started
  EXPECT_EQ(bench.State().datalabel.text, u"已加速:0KB/0KB  在线时间:23:59:56");
  bench.b.loop.AdvanceTo(90000000);  // 25 hours
  EXPECT_EQ(bench.State().datalabel.text, u"已加速:0KB/0KB  在线时间:01:00:00");
  EXPECT_EQ(bench.State().StatusBar1_Panel1.text, u"已加速:0KB/0KB  在线时间:01:00:00");
}

TEST_F(ConnectedWatcherTest, TheFirstReportGoes218SecondsAfterTheConnectionCameUp) {
  ras_.SetScript({.bytesSentPerSecond = 1000, .bytesReceivedPerSecond = 3000});
  ConnectAndWait();
  // Taken from the record rather than written out, since the id is made anew for a dial.
  const Text uniqueId = main_.Connection().Record().uniqueId;
  ASSERT_FALSE(uniqueId.empty());

  // The report is armed at 1 s, when the dial watcher sees the connection, so its first tick is
  // due at 1 + 218 = 219 s.
  b_.loop.AdvanceTo(218999);
  EXPECT_TRUE(Reports(b_.http).empty());
  b_.loop.AdvanceTo(219000);
  // The connection has been up since 800 ms; the online time counts from the
  // dial's start. The entry left the phonebook, so the address dialled stays.
  std::vector<HttpRequest> reports = Reports(b_.http);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].method, HttpMethod::Post);
  EXPECT_EQ(reports[0].readTimeoutMs, 2000u);
  // Traffic is in bytes and the time in milliseconds. The line was up for 219000 - 800 = 218200
  // ms, which gives 218200 bytes sent at 1000 a second and 654600 received at 3000. The user name
  // is the account's, not the issued name that was dialled.
  EXPECT_EQ(reports[0].body, "serverip=203.0.113.7&userpeerip=198.51.100.9&clientip=10.8.0.2"
                             "&uniqueid=" + TextToUtf8(uniqueId) +
                             "&username=abc&xmitdata=218200&recvdata=654600&onlinetime=219000");

  b_.loop.AdvanceTo(437000);
  // Reports returns copies, so the list has to be fetched again after the clock moves.
  reports = Reports(b_.http);
  ASSERT_EQ(reports.size(), 2u);
  // The counters are totals since the connection came up, not the amount since the last report:
  // 436.2 s at 1000 and 3000 bytes a second.
  EXPECT_NE(reports[1].body.find("&xmitdata=436200&recvdata=1308600&onlinetime=437000"),
            std::string::npos)
      << reports[1].body;
  EXPECT_EQ(bench_.Phase(), ConnectionPhase::Connected);
  EXPECT_EQ(LinesOf(b_.diagnostics, u"statuscheck"),
            (std::vector<Text>{u"statuscheck: report sent", u"statuscheck: report sent"}));
}

TEST_F(ConnectedWatcherTest, AnEntryStillInThePhonebookNamesTheServerReported) {
  // The entry could not be deleted when the connection came up, and its
  // server was changed since.
  ras_.faults.deleteEntry = 5;
  ConnectAndWait();
  const Text entryName = main_.Connection().Record().entryName;
  // FindEntry hands out a copy; the changed number reaches the phonebook only when AddEntry stores
  // it under the same name.
  std::optional<sim::SimRas::Entry> entry = ras_.FindEntry(entryName);
  ASSERT_TRUE(entry);
  entry->properties.localPhoneNumber = u"203.0.113.99";
  ras_.AddEntry(entryName, *entry);

  b_.loop.AdvanceTo(219000);
  const std::vector<HttpRequest> reports = Reports(b_.http);
  ASSERT_EQ(reports.size(), 1u);
  // Searching from position 0 only makes this a test for the start of the body. The closing "&"
  // keeps a longer address from passing.
  EXPECT_EQ(reports[0].body.rfind("serverip=203.0.113.99&", 0), 0u) << reports[0].body;
  // The address found in the phonebook is also written back to the record, not just sent.
  EXPECT_EQ(main_.Connection().Record().serverIp, u"203.0.113.99");
}

// Scheme "5" dials with the account's own password. Two things keep such a connection unreported:
// the engine does not arm the timer, and the handler refuses when it ticks all the same.
TEST_F(ConnectedWatcherTest, AConnectionDialledWithTheAccountsOwnCredentialsIsNeverReported) {
  struct Case {
    const char* name;
    bool armedAnyway;  // the timer enabled by another hand than the engine's
  };
  for (const Case& c : {Case{"as the engine arms it", false}, Case{"armed anyway", true}}) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"5");
    // With this answer, a report that did go out would also end the connection, so the phase check
    // below would fail as well.
    bench.b.http.AnswerUrl(kStatusUrl, ScriptedHttp::Body(bench.b.profile.OnlineLimitReply));
    bench.main.btn_connClick();
    bench.b.loop.AdvanceTo(1000);
    ASSERT_TRUE(bench.main.Connection().Record().dialsWithAccountPassword);
    EXPECT_FALSE(bench.Enabled("statuscheck"));
    if (c.armedAnyway) bench.b.loop.FindTimer("statuscheck")->SetEnabled(true);

    // Armed at 1 s, the timer ticks at 219 s and 437 s before the clock stops at 501 s, which
    // gives the two log lines expected below.
    bench.b.loop.AdvanceBy(500000);
    EXPECT_TRUE(Reports(bench.b.http).empty());
    EXPECT_EQ(bench.Phase(), ConnectionPhase::Connected);
    // The refusal is the handler's own: its timer did tick.
    EXPECT_EQ(LinesOf(bench.b.diagnostics, u"statuscheck").size(), c.armedAnyway ? 2u : 0u);
  }
}

TEST_F(ConnectedWatcherTest, OnlyTheExactOnlineLimitReplyDisconnects) {
  struct Case {
    const char* name;
    Text reply;
    bool disconnects;
    Text logLine;
  };
  const Text limit = b_.profile.OnlineLimitReply;
  // The reply is compared whole and untrimmed, so even a trailing line break makes it an ordinary
  // answer.
  const Case cases[] = {
      {"the limit", limit, true, u"statuscheck: report sent: the account is over its online limit"},
      {"the limit and a line break", limit + u"\r\n", false, u"statuscheck: report sent"},
      {"ok", u"ok", false, u"statuscheck: report sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"2");
    test::UiTestBench& b = bench.b;
    b.http.AnswerUrl(test::kIpcheckUrl,
                     ScriptedHttp::Body(Text(test::kVpnAliceTwice) +
                                        b.profile.IssuedCredentialSeparator +
                                        test::kAliceDz24Credential));
    b.http.AnswerUrl(kStatusUrl, ScriptedHttp::Body(c.reply));
    Text statusBehindTheBox;
    // Reads the label while the message box is open, which shows that the disconnect is finished
    // before the user is told why.
    b.prompt.whileShown = [&] { statusBehindTheBox = bench.State().statuslabel.text; };
    bench.main.btn_connClick();
    b.loop.AdvanceTo(219000);
    ASSERT_EQ(Reports(b.http).size(), 1u);

    EXPECT_EQ(LinesOf(b.diagnostics, u"statuscheck"), std::vector<Text>{c.logLine});
    if (c.disconnects) {
      EXPECT_EQ(bench.Phase(), ConnectionPhase::Idle);
      // The limit goes through the same handler as a click on the disconnect button, and does so
      // once.
      EXPECT_EQ(test::HandlerRuns(b.diagnostics, "btn_disconnClick"), 1u);
      EXPECT_TRUE(bench.parts.ras.ActiveConnections().empty());
      EXPECT_EQ(bench.parts.network.CountOf("RestoreNetworkOnDisconnect"), 1u);
      for (const char* timer : {"rast12", "statuscheck", "datecheck", "autodialstatus"}) {
        EXPECT_FALSE(bench.Enabled(timer)) << timer;
      }
      // This text differs from the one a user's own disconnect leaves, which is u"连接已经断开".
      EXPECT_EQ(bench.State().statuslabel.text, u"已经断开");
      EXPECT_EQ(b.prompt.Texts(), std::vector<Text>{
                                      u"您的帐户已经超出在线电脑连接数，请检查以前的连接是否断开"});
      EXPECT_EQ(statusBehindTheBox, u"已经断开");
    } else {
      EXPECT_EQ(bench.Phase(), ConnectionPhase::Connected);
      EXPECT_TRUE(b.prompt.requests.empty());
      EXPECT_EQ(bench.State().statuslabel.text, u"连接成功");
      EXPECT_TRUE(bench.Enabled("statuscheck"));
      EXPECT_EQ(bench.parts.ras.ActiveConnections().size(), 1u);
    }
  }
}

// The server answers with the online limit, but a command run while the report was waiting has
// already changed the connection. The handler must notice this and drop the reply, or it would
// hang up the user's new dial or show a limit message after the user's own disconnect.
TEST_F(ConnectedWatcherTest, ACommandInTheReportsPumpDecidesInsteadOfTheOnlineLimit) {
  struct Case {
    const char* name;
    std::function<void(MainWindowModel&)> command;
    ConnectionPhase phase;
    Text status;
    std::size_t userDisconnects;
    std::size_t dials;
  };
  const Case cases[] = {
      {"the user disconnects", [](MainWindowModel& main) { main.btn_disconnClick(); },
       ConnectionPhase::Idle, u"连接已经断开", 1, 1},
      {"the user connects again", [](MainWindowModel& main) { main.FormKeyPress(13); },
       ConnectionPhase::Dialing, u"正在建立连接", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionBench bench(u"2");
    test::UiTestBench& b = bench.b;
    b.http.AnswerUrl(test::kIpcheckUrl,
                     ScriptedHttp::Body(Text(test::kVpnAliceTwice) +
                                        b.profile.IssuedCredentialSeparator +
                                        test::kAliceDz24Credential));
    b.http.AnswerUrl(kStatusUrl, ScriptedHttp::Body(b.profile.OnlineLimitReply));
    // The user's command arrives while the report blocks the window; the
    // pump after the request runs it.
    b.http.onSend = [&](const HttpRequest& request) {
      // Only the report's request posts the command; the connection check passes through this hook
      // too, and posting there would disturb the first dial. Posting defers the command until the
      // pump, and the references it holds stay valid because bench and c outlive the AdvanceTo
      // call.
      if (request.url == kStatusUrl) b.loop.PostToMainThread([&] { c.command(bench.main); });
    };
    bench.main.btn_connClick();
    b.loop.AdvanceTo(219000);

    ASSERT_EQ(Reports(b.http).size(), 1u);
    EXPECT_EQ(bench.Phase(), c.phase);
    EXPECT_EQ(bench.State().statuslabel.text, c.status);
    EXPECT_TRUE(b.prompt.requests.empty());
    // One run is the user's own click; a second, or any run in the reconnect case, would mean that
    // the limit was still acted on.
    EXPECT_EQ(test::HandlerRuns(b.diagnostics, "btn_disconnClick"), c.userDisconnects);
    EXPECT_EQ(bench.parts.ras.Dials().size(), c.dials);
    const std::vector<Text> lines = LinesOf(b.diagnostics, u"statuscheck");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), u"statuscheck: another command ran after the report: it decides");
    // The fixture's TearDown does not look at this bench.
    EXPECT_EQ(bench.main.Connection().Machine().RefusedTransitions(), 0);
  }
}

TEST_F(ConnectedWatcherTest, AFailureInsideAReportEndsThatTickOnly) {
  // The address is tested first, so the connection check does not use up the failure. The first
  // report finds 1 and throws, the second finds 0 and goes through.
  int failures = 1;
  b_.http.onSend = [&](const HttpRequest& request) {
    if (request.url == kStatusUrl && failures-- > 0) throw std::runtime_error("socket closed");
  };
  ConnectAndWait();
  b_.loop.AdvanceTo(219000);
  EXPECT_EQ(LinesOf(b_.diagnostics, u"statuscheck"),
            std::vector<Text>{u"statuscheck: tick ended by socket closed"});
  EXPECT_EQ(bench_.Phase(), ConnectionPhase::Connected);

  b_.loop.AdvanceTo(437000);
  // The request is recorded before the hook throws, so the failed one counts. The second shows
  // that the timer stayed armed.
  EXPECT_EQ(Reports(b_.http).size(), 2u);  // the failed one and the next
  EXPECT_EQ(LinesOf(b_.diagnostics, u"statuscheck").back(), u"statuscheck: report sent");
}

TEST_F(ConnectedWatcherTest, AReportThatGetsNoAnswerChangesNothing) {
  // Takes the place of the "ok" that the fixture scripted for this address.
  b_.http.AnswerUrl(kStatusUrl, ScriptedHttp::Failure(HttpOutcome::Timeout));
  ConnectAndWait();
  b_.loop.AdvanceTo(219000);
  ASSERT_EQ(Reports(b_.http).size(), 1u);
  // A retry or a report to the fallback address would make a third request.
  EXPECT_EQ(b_.http.Requests().size(), 2u);  // the connection check's, and never the fallback
  EXPECT_EQ(LinesOf(b_.diagnostics, u"statuscheck"),
            std::vector<Text>{u"statuscheck: report failed: no answer"});
  EXPECT_EQ(bench_.Phase(), ConnectionPhase::Connected);
  EXPECT_TRUE(b_.prompt.requests.empty());
  EXPECT_TRUE(bench_.Enabled("statuscheck"));
}

}  // namespace
}  // namespace dezor
