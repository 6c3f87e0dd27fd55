/*
 * Drives the discovery step with scripted HTTP answers and checks the values it leaves in the
 * session. An answer is a text of fields split by '|', some of them split again by '-'.
 * RunDiscovery asks the primary host and, when that gives nothing, the fallback;
 * ApplyDiscoveryAnswer takes the text apart and fills the session. ApplyVersionGate then reads the
 * version and the update mode from that same session, so it has to run after an answer was applied
 * or after the test has set those values itself. The localizer reads the language from the session
 * at the time a message is made.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/protocol/VersionGate.h"
#include "core/session/Session.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

// The fixture sets just the host names, so the ports 8000 and 7000 and the path have to match what
// the code under test supplies. A changed default there shows up here as an unanswered URL.
constexpr char kPrimaryUrl[] = "http://p.example:8000/sysadmin/useradmin/netcheckzelvo21.php";
constexpr char kFallbackUrl[] = "http://f.example:7000/sysadmin/useradmin/netcheckzelvo21.php";
// Five fields: peer and bypass address; version "2.1", update mode "0" and game mode "2"; the
// control server; the download address, whose parentheses are taken off; and "2", which offers the
// IP change.
constexpr char16_t kAnswer[] =
    u"203.0.113.7-198.51.100.9|2.1-0-2|10.1.1.1:8080|(http://dl.example/setup.exe)|2";

class ServiceDiscoveryTest : public ::testing::Test {
 protected:
  ServiceDiscoveryTest() {
    profile_.PrimaryDiscoveryHost = u"p.example";
    profile_.FallbackDiscoveryHost = u"f.example";
  }

  // Works on the fixture's shared session. Tests that need a new session for each case call
  // RunDiscovery or ApplyDiscoveryAnswer directly instead.
  DiscoveryResult Run() { return RunDiscovery(http_, session_, profile_, localizer_); }

  ServiceProfile profile_;
  ScriptedHttp http_;
  Session session_;
  ChineseConverter converter_;
  // Built from session_ and converter_, so it must stay declared after both: members are
  // constructed in declaration order.
  Localizer localizer_{session_, converter_};
};

TEST_F(ServiceDiscoveryTest, PrimaryAnswerSetsEveryValueAndTheFirstRowOfTheAddressRule) {
  http_.AnswerUrl(kPrimaryUrl, ScriptedHttp::Body(kAnswer));

  EXPECT_TRUE(Run().answered);

  EXPECT_EQ(session_.UserPeerIp, u"203.0.113.7");
  EXPECT_EQ(session_.BypassIp, u"198.51.100.9");
  EXPECT_EQ(session_.ServerVersion, u"2.1");
  EXPECT_FALSE(session_.UpdateForced);
  EXPECT_TRUE(session_.GameModeOffered);
  EXPECT_EQ(session_.UpdateUrl, u"http://dl.example/setup.exe");
  EXPECT_TRUE(session_.IpChangeOffered);
  EXPECT_EQ(session_.ControlServerAddress, u"10.1.1.1:8080");
  // This address does not come from the answer. For a primary answer it is the profile's fallback
  // host with its port.
  EXPECT_EQ(session_.FallbackServerAddress, u"f.example:7000");
  ASSERT_EQ(http_.Requests().size(), 1u);
  EXPECT_EQ(http_.Requests()[0].method, HttpMethod::Get);
  EXPECT_EQ(http_.Requests()[0].userAgent, "iisuser_class");
}

TEST_F(ServiceDiscoveryTest, PrimaryFailureOrEmptyBodyAsksTheFallbackWithTheSecondRow) {
  // Four ways of being silent: two transport failures, an HTTP error status, and a successful
  // reply with an empty body. The last one shows that success alone is not enough to count as an
  // answer.
  const HttpResponse silentPrimaries[] = {
      ScriptedHttp::Failure(HttpOutcome::ConnectFailed),
      ScriptedHttp::Failure(HttpOutcome::Timeout),
      ScriptedHttp::ErrorStatus(500),
      ScriptedHttp::Body(u""),
  };
  for (const HttpResponse& primary : silentPrimaries) {
    SCOPED_TRACE(static_cast<int>(primary.outcome));
    // A new client and session for each case, so the list of requested URLs below starts empty and
    // no address is left from the case before.
    ScriptedHttp http;
    Session session;
    http.AnswerUrl(kPrimaryUrl, primary);
    http.AnswerUrl(kFallbackUrl, ScriptedHttp::Body(kAnswer));

    EXPECT_TRUE(RunDiscovery(http, session, profile_, localizer_).answered);

    EXPECT_EQ(http.RequestedUrls(), (std::vector<std::string>{kPrimaryUrl, kFallbackUrl}));
    EXPECT_EQ(session.ControlServerAddress, u"f.example:7000");
    EXPECT_EQ(session.FallbackServerAddress, u"10.1.1.1:8080");
    EXPECT_EQ(session.ServerVersion, u"2.1");
  }
}

TEST_F(ServiceDiscoveryTest, BothHostsSilentGivesTheBusyMessageAndChangesNothing) {
  // The fallback URL gets no scripted answer at all, and that must count as silence just like the
  // empty body here.
  http_.AnswerUrl(kPrimaryUrl, ScriptedHttp::Body(u""));
  // Values from an earlier answer, set so that a failed discovery which clears or overwrites them
  // is noticed at the end.
  session_.ControlServerAddress = u"old:1";
  session_.ServerVersion = u"2.1";
  struct Case {
    int language;
    Text message;
  };
  const Case cases[] = {
      {0, u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试"},
      {2, u"network quality is poor, please try connecting again or try again later"},
  };
  for (const Case& c : cases) {
    // The same localizer_ serves both cases; changing the session's language between runs is
    // enough to change the message.
    session_.UiLanguage = c.language;
    const DiscoveryResult result = Run();
    EXPECT_FALSE(result.answered);
    EXPECT_EQ(result.message, c.message);
  }
  EXPECT_EQ(session_.ControlServerAddress, u"old:1");
  EXPECT_EQ(session_.ServerVersion, u"2.1");
}

TEST_F(ServiceDiscoveryTest, MalformedAnswersLeaveMissingValuesEmpty) {
  struct Case {
    const char16_t* answer;
    Text peer, bypass, version;
    bool forced, game;
    Text control, updateUrl;
    bool ipChange;
  };
  // Each row gives the answer, then the expected session values in the order of the struct. In the
  // second row the empty piece is skipped, so "2.1-3-2" is still read as the version field:
  // version 2.1, mode 3 forces the update, game mode 2 is offered, and h:1 is the control server.
  const Case cases[] = {
      // Only two fields: everything after them empty, also the control server.
      {u"1.2.3.4|2.2", u"1.2.3.4", u"", u"2.2", false, false, u"", u"", false},
      // Empty pieces before a separator are skipped, so later fields move forward.
      {u"1.2.3.4||2.1-3-2|h:1", u"1.2.3.4", u"", u"2.1", true, true, u"h:1", u"", false},
      // A download address without parentheses stays as it is.
      {u"a-b|v-m-g|h:2|http://x/y|2", u"a", u"b", u"v", false, false, u"h:2", u"http://x/y", true},
      // Six fields: the sixth is dropped.
      {u"a|b|c|(d)|2|f", u"a", u"", u"b", false, false, u"c", u"d", true},
      // Text without any separator: the whole text is F1.
      {u"garbage", u"garbage", u"", u"", false, false, u"", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.answer));
    Session session;
    // A leftover address that has to go even when the answer has no download field: a missing
    // value is written as empty, not left alone.
    session.UpdateUrl = u"stale";
    ApplyDiscoveryAnswer(session, profile_, c.answer, DiscoverySource::Primary);
    EXPECT_EQ(session.UserPeerIp, c.peer);
    EXPECT_EQ(session.BypassIp, c.bypass);
    EXPECT_EQ(session.ServerVersion, c.version);
    EXPECT_EQ(session.UpdateForced, c.forced);
    EXPECT_EQ(session.GameModeOffered, c.game);
    EXPECT_EQ(session.ControlServerAddress, c.control);
    EXPECT_EQ(session.UpdateUrl, c.updateUrl);
    EXPECT_EQ(session.IpChangeOffered, c.ipChange);
    // Holds for every row, also those without a control server, because this value is taken from
    // the profile.
    EXPECT_EQ(session.FallbackServerAddress, u"f.example:7000");
  }
}

TEST_F(ServiceDiscoveryTest, VersionGateHasThreeOutcomesByVersionAndUpdateMode) {
  struct Case {
    const char16_t* codes;
    VersionGateOutcome outcome;
    bool reminder;
  };
  // Version 2.2 leads to an update, forced with mode 3 and offered with mode 1. With 2.1, 2.20 or
  // no version before the first '-', login goes on whatever the mode, so mode 3 alone forces
  // nothing.
  const Case cases[] = {
      {u"2.1-0-2", VersionGateOutcome::ProceedWithLogin, false},
      {u"2.2-3-1", VersionGateOutcome::ForcedUpdate, true},
      {u"2.2-1-1", VersionGateOutcome::OfferUpdate, true},
      {u"2.20-3-1", VersionGateOutcome::ProceedWithLogin, false},  // compared exactly
      {u"-3-1", VersionGateOutcome::ProceedWithLogin, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.codes));
    Session session;
    // A non-zero start, so that a reset to 0 can be told from a counter that was not touched.
    session.UpdateReminderCount = 5;
    Text answer = u"a-b|";
    answer += c.codes;
    answer += u"|h:1|(u)|2";
    ApplyDiscoveryAnswer(session, profile_, answer, DiscoverySource::Primary);
    // Bound to this case's session, not to the fixture's, so the gate and its texts look at the
    // same state.
    Localizer localizer(session, converter_);

    const VersionGateResult result = ApplyVersionGate(session, localizer);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.startVersionReminder, c.reminder);
    EXPECT_EQ(session.UpdateReminderCount, c.reminder ? 0 : 5);
    // Status text comes with the offered update alone; a forced update and a plain login leave it
    // empty.
    EXPECT_EQ(result.statusText.empty(), c.outcome != VersionGateOutcome::OfferUpdate);
  }
}

TEST_F(ServiceDiscoveryTest, OfferedUpdateStatusTextFollowsTheLanguage) {
  // The gate needs nothing but these session values, so they are set directly without applying an
  // answer.
  session_.ServerVersion = u"2.2";
  session_.UpdateForced = false;
  session_.UiLanguage = 2;
  EXPECT_EQ(ApplyVersionGate(session_, localizer_).statusText,
            u"There have been updated version, the old version may not be available, we "
            u"strongly recommend that you download the latest version");
  session_.UiLanguage = 1;
  EXPECT_EQ(ApplyVersionGate(session_, localizer_).statusText,
            u"已经新版本，旧版本可能无法使用，建议您下载最新版本");
}

TEST_F(ServiceDiscoveryTest, LoginGoesOnAfterThePromptUnlessTheDownloadWasChosen) {
  for (const bool chosen : {false, true}) {
    session_.UpdateChosen = chosen;
    EXPECT_EQ(LoginProceedsAfterUpdatePrompt(session_), !chosen) << chosen;
  }
}

TEST_F(ServiceDiscoveryTest, TheOfferedFeaturesAndTheForcedUpdateAreTheirCodesExactly) {
  struct Case {
    const char16_t* code;
    bool offered;  // "2" for the game mode and the IP change
    bool forced;   // "3" for the update mode
  };
  const Case cases[] = {
      {u"2", true, false}, {u"3", false, true}, {u"", false, false}, {u"1", false, false},
      {u"0", false, false}, {u"02", false, false}, {u"2 ", false, false}, {u"03", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.code));
    Session session;
    const Text code = c.code;
    // The same code goes into three places: update mode, game mode and IP change. With "2" the
    // answer is a-b|2.1-2-2|h:1|(u)|2, which offers both features but forces nothing; with "3" it
    // is the other way round. "02" and "2 " match neither, since the codes are compared as text
    // and not as numbers.
    ApplyDiscoveryAnswer(session, profile_, u"a-b|2.1-" + code + u"-" + code + u"|h:1|(u)|" + code,
                         DiscoverySource::Primary);
    EXPECT_EQ(session.GameModeOffered, c.offered);
    EXPECT_EQ(session.IpChangeOffered, c.offered);
    EXPECT_EQ(session.UpdateForced, c.forced);
  }
}

}  // namespace
}  // namespace dezor
