/*
 * Checks the status report sent while connected, how its reply is judged, and the arithmetic
 * behind its figures. The fixture keeps one session and connection with fixed values, while each
 * case gets a fresh ScriptedHttp that plays the server and records what was sent. A case queues a
 * reply, calls Report, then compares the recorded request or the returned verdict and texts. The
 * other tests call the rounding and time functions directly.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/StatusReport.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

// The fixture runs with language 2, yet this path carries no language suffix, unlike those
// EndpointForLanguage gives for that language.
constexpr char kStatusUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/statuscheckzelvo21.php";

// 2026-12-15 as a date-time (days since 1899-12-30).
constexpr double kDay = 46371.0;

// Adds up the milliseconds since midnight and divides once by the 86400000 in a day, so 12:00
// gives day + 0.5. Near 46371 neighbouring doubles lie about 0.0006 ms apart, fine enough for
// one-millisecond cases.
double At(double day, int hours, int minutes, int seconds, int milliseconds = 0) {
  return day + (((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + milliseconds) / 86400000.0;
}

class StatusReportTest : public ::testing::Test {
 protected:
  StatusReportTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:7000";
    session_.UserPeerIp = u"203.0.113.7";
    session_.UserName = u"alice";
    session_.UiLanguage = 2;
  }

  StatusReportResult Report(ScriptedHttp& http, const ConnectionFigures& figures) {
    return SendStatusReport(http, session_, connection_, profile_, localizer_, figures);
  }

  ReportedConnection connection_{u"127.0.0.11", u"2026121594512034512345678",
                                 At(kDay, 9, 45, 12, 34)};
  ServiceProfile profile_;
  Session session_;
  ChineseConverter converter_;
  // Must stay below session_ and converter_: members are constructed in the order of declaration,
  // and this one is given both.
  Localizer localizer_{session_, converter_};
};

// Each body is sent once with an answer and once with a time-out; a fallback would show as a
// second request or a changed ControlServerAddress. 10:47:15.034 is 1 h 2 min 3 s after the
// connection's start, hence 3723000. An empty client address still keeps its field.
TEST_F(StatusReportTest, SendsTheEightFieldsInOrderOnceWithoutFallback) {
  struct Case {
    ConnectionFigures figures;
    const char* body;
  };
  const Case cases[] = {
      {{2400, 4294967295u, u"10.8.0.2", At(kDay, 10, 47, 15, 34)},
       "serverip=127.0.0.11&userpeerip=203.0.113.7&clientip=10.8.0.2"
       "&uniqueid=2026121594512034512345678&username=alice&xmitdata=2400"
       "&recvdata=4294967295&onlinetime=3723000"},
      {{0, 0, u"", At(kDay, 9, 45, 12, 35)},
       "serverip=127.0.0.11&userpeerip=203.0.113.7&clientip="
       "&uniqueid=2026121594512034512345678&username=alice&xmitdata=0"
       "&recvdata=0&onlinetime=1"},
  };
  for (const Case& c : cases) {
    for (const HttpResponse& response :
         {ScriptedHttp::Body(u"ok"), ScriptedHttp::Failure(HttpOutcome::Timeout)}) {
      ScriptedHttp http;
      http.Enqueue(response);
      Report(http, c.figures);
      ASSERT_EQ(http.Requests().size(), 1u);
      EXPECT_EQ(http.Requests()[0].method, HttpMethod::Post);
      EXPECT_EQ(http.Requests()[0].url, kStatusUrl);
      EXPECT_EQ(http.Requests()[0].body, c.body);
      EXPECT_EQ(http.Requests()[0].readTimeoutMs, 2000u);
      EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
    }
  }
}

// The reply is compared whole, case included and untrimmed, so a trailing line break already makes
// it Ignored. NoAnswer is for a time-out or an HTTP error status, where no usable reply came.
TEST_F(StatusReportTest, OnlyTheExactOnlineLimitReplyEndsTheConnection) {
  const Text limit = profile_.OnlineLimitReply;
  struct Case {
    const char* what;
    HttpResponse response;
    StatusReportVerdict verdict;
  };
  const Case cases[] = {
      {"online limit", ScriptedHttp::Body(limit), StatusReportVerdict::OnlineLimit},
      {"limit and a line break", ScriptedHttp::Body(limit + u"\r\n"), StatusReportVerdict::Ignored},
      {"limit after a blank", ScriptedHttp::Body(u" " + limit), StatusReportVerdict::Ignored},
      {"limit in capitals", ScriptedHttp::Body(u"A090DA9675F6F4396B411B79E914F532"),
       StatusReportVerdict::Ignored},
      {"ok", ScriptedHttp::Body(u"ok"), StatusReportVerdict::Ignored},
      {"error", ScriptedHttp::Body(u"error"), StatusReportVerdict::Ignored},
      {"empty body", ScriptedHttp::Body(u""), StatusReportVerdict::Ignored},
      {"time-out", ScriptedHttp::Failure(HttpOutcome::Timeout), StatusReportVerdict::NoAnswer},
      {"HTTP 500", ScriptedHttp::ErrorStatus(500), StatusReportVerdict::NoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHttp http;
    http.Enqueue(c.response);
    const StatusReportResult result = Report(http, {1, 2, u"", At(kDay, 10, 0, 0)});
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.message.empty(), c.verdict != StatusReportVerdict::OnlineLimit);
    EXPECT_EQ(result.statusLabel.empty(), c.verdict != StatusReportVerdict::OnlineLimit);
  }
}

TEST_F(StatusReportTest, OnlineLimitTextsFollowTheLanguage) {
  struct Case {
    int language;
    Text status;
    Text message;
  };
  const Case cases[] = {
      {1, u"已经断开", u"您的帐户已经超出在线电脑连接数，请检查以前的连接是否断开"},
      {2, u"Disconnected",
       u"Your account has been beyond the online computer connection number, please check "
       u"the previous connection is disconnected"},
      {3, u"已經斷開", u"您的帳戶已經超出在線電腦連接數，請檢查以前的連接是否斷開"},
  };
  for (const Case& c : cases) {
    // The localizer was built before this change, so the texts must follow the language the
    // session has when the report is sent.
    session_.UiLanguage = c.language;
    ScriptedHttp http;
    http.Enqueue(ScriptedHttp::Body(profile_.OnlineLimitReply));
    const StatusReportResult result = Report(http, {});
    EXPECT_EQ(result.statusLabel, c.status);
    EXPECT_EQ(result.message, c.message);
  }
}

// The product is rounded, not cut: 501 gives 1 and 12600 gives 13. An exact 1.5 or 3.5 would round
// to 2 or 4, both half up and half to even, so 1500 and 3500 reveal a change of precision.
TEST(TrafficFiguresTest, KilobytesAreTheRoundedExtendedProduct) {
  const std::pair<std::uint32_t, std::int64_t> cases[] = {
      {0, 0},       {499, 0},   {500, 0},  {501, 1},
      {999, 1},     {1000, 1},  {2400, 2}, {12600, 13},
      // 0.001 is a little below its decimal value in binary, so these products
      // fall just short of the half.
      {1500, 1},    {3500, 3},
      {4294967295u, 4294967},
  };
  for (const auto& [bytes, kilobytes] : cases) {
    EXPECT_EQ(KilobytesOf(bytes), kilobytes) << bytes;
  }
}

// The text drops the begun second and wraps after 24 hours, while the milliseconds keep counting:
// 999 ms reads 00:00:00, and 25 hours read 01:00:00 but count 90000000. A present time before the
// start gives zero in both, never a negative value.
TEST(TrafficFiguresTest, OnlineTimeIsATimeOfDayFromTheStart) {
  const double start = At(kDay, 23, 30, 0, 500);
  struct Case {
    double now;
    Text text;
    std::int64_t milliseconds;
  };
  const Case cases[] = {
      {start, u"00:00:00", 0},
      {At(kDay, 23, 30, 1, 499), u"00:00:00", 999},
      {At(kDay + 1, 0, 32, 3, 500), u"01:02:03", 3723000},
      {At(kDay + 1, 23, 29, 59, 500), u"23:59:59", 86399000},
      {At(kDay + 2, 0, 30, 0, 500), u"01:00:00", 90000000},  // 25 hours
      {At(kDay, 23, 0, 0), u"00:00:00", 0},                   // clock set back
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlineTimeText(start, c.now), c.text) << c.milliseconds;
    EXPECT_EQ(OnlineMilliseconds(start, c.now), c.milliseconds);
  }
}

TEST(TrafficFiguresTest, TrafficLineInEachLanguage) {
  ChineseConverter converter;
  const std::pair<int, Text> cases[] = {
      {2, u"Data:2KB/13KB  Time:01:02:03"},
      {1, u"已加速:2KB/13KB  在线时间:01:02:03"},
      {0, u"已加速:2KB/13KB  在线时间:01:02:03"},
      {3, u"已加速:2KB/13KB  在線時間:01:02:03"},
  };
  for (const auto& [language, line] : cases) {
    Session session;
    session.UiLanguage = language;
    Localizer localizer(session, converter);
    EXPECT_EQ(TrafficText(At(kDay, 8, 0, 0), localizer, {2400, 12600, u"", At(kDay, 9, 2, 3)}), line);
  }
}

}  // namespace
}  // namespace dezor
