/*
 * Runs FormDialCredentials against a scripted server and checks which user name and password a
 * dial would get. The line's scheme code either settles the credentials at once or makes the
 * function post one request, whose reply is then sorted into use the account, issued name and
 * password, issued name only, or unusable. The fixture holds the session, profile and scheme code
 * that are passed in, so a test changes those first and then calls Form or FormWithReply. No
 * window or dialer takes part; only the returned result and the recorded requests are examined.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/ConnectionCheck.h"
#include "core/protocol/StatusReport.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kIpcheckUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/ipcheckzelvo21.php";

// The server's encodings of the issued credentials: "vpn_alice" and
// "sjz_alice" Base64-encoded twice, "aliceDz24" as a dial password.
constexpr char16_t kVpnAliceTwice[] = u"ZG5CdVgyRnNhV05s";
constexpr char16_t kSjzAliceTwice[] = u"YzJwNlgyRnNhV05s";
constexpr char16_t kAliceDz24Credential[] =
    u"VjJ0a1IxWkdTalpoZWtaWFlUSm9SRnBGV25OV01WcEhZVWM1YW1KR1NubFdNakZIWVcxS1IyTkVRbUZXVjFJ"
    u"elZsUktTMWRXVmxWU2JHUm9ZVEZ3YjFkV1ZtdFNiVlpZVld0V1ZWVlI";

// The localizer is built from the session and the converter, so it must stay declared after both.
// Tests change the language through session_.UiLanguage, without building a new localizer.
class ConnectionCheckTest : public ::testing::Test {
 protected:
  // Language 2 selects the English texts. The fallback address is there to prove that the check
  // leaves it alone.
  ConnectionCheckTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:7000";
    session_.UserName = u"alice";
    session_.UserPassword = u"secret";
    session_.UiLanguage = 2;
  }

  // The members are read at the time of the call, so changes made after it have no effect on the
  // result. The literal address is the one sent as serverip.
  ConnectionCheckResult Form(ScriptedHttp& http) {
    return FormDialCredentials(http, session_, profile_, localizer_, u"127.0.0.11", schemeCode_);
  }

  // The server lives only for this call and holds a single reply; a test that has to look at the
  // requests makes its own and uses Form.
  ConnectionCheckResult FormWithReply(TextView reply) {
    ScriptedHttp http;
    http.Enqueue(ScriptedHttp::Body(Text(reply)));
    return Form(http);
  }

  ServiceProfile profile_;
  Session session_;
  Text schemeCode_ = u"2";
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
};

TEST_F(ConnectionCheckTest, SchemeCodesNameTheCredentialsOrAskTheServer) {
  struct Case {
    const char16_t* code;
    bool asks;
    Text userName;  // when the scheme names it
  };
  // Codes 1 and 3 to 7 name the user without the server. Whatever else is given asks it, including
  // the empty code, and "13" and " 1" show that the whole text must match.
  const Case cases[] = {
      {u"1", false, u"alice"},
      {u"3", false, u"davuravav03\\alice"},
      {u"4", false, u"davuravav04\\alice"},
      {u"5", false, u"davuravav05\\alice"},
      {u"6", false, u"davuravav06\\alice"},
      {u"7", false, u"davuravav07\\alice"},
      {u"2", true, u""},
      {u"", true, u""},
      {u"0", true, u""},
      {u"8", true, u""},
      {u"13", true, u""},
      {u" 1", true, u""},  // compared literally
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.code));
    schemeCode_ = c.code;
    ScriptedHttp http;
    // Queued for every code, so a code that asks when it should not would still get a usable
    // answer and be caught by the request count.
    http.Enqueue(ScriptedHttp::Body(profile_.UseAccountReply));

    const ConnectionCheckResult result = Form(http);

    EXPECT_EQ(result.askedServer, c.asks);
    EXPECT_EQ(http.Requests().size(), c.asks ? 1u : 0u);
    EXPECT_EQ(result.outcome, ConnectionCheckOutcome::Dial);
    if (c.asks) continue;
    // The last field says that the account's own password is dialled.
    EXPECT_EQ(result.credentials, (DialCredentials{c.userName, u"secret", true}));
  }
}

TEST_F(ConnectionCheckTest, RequestCarriesTheFourFieldsInOrderWithTheCheckCode) {
  session_.UserName = u"demo";
  session_.UserPassword = u"demo123";
  // The two digests combine the user's and the password's, and the check code is formed from them.
  // They must be in the session before the call, which reads them there.
  const CheckDigests digests = CheckDigestsFor(profile_, UserDigestFor(profile_, u"demo"),
                                               PasswordDigestFor(profile_, u"demo123"));
  session_.CheckDigestA = digests.A;
  session_.CheckDigestB = digests.B;
  ScriptedHttp http;
  http.Enqueue(ScriptedHttp::Body(profile_.UseAccountReply));

  const ConnectionCheckResult result =
      FormDialCredentials(http, session_, profile_, localizer_, u"127.0.0.25", schemeCode_);

  EXPECT_EQ(result.checkCode, u"3401abe964d29abe174dc804f4a6a348");
  ASSERT_EQ(http.Requests().size(), 1u);
  const HttpRequest& request = http.Requests()[0];
  EXPECT_EQ(request.method, HttpMethod::Post);
  EXPECT_EQ(request.url, kIpcheckUrl);
  // The body is compared whole, which fixes the order and spelling of the fields, the capital in
  // Upassword included. Its check code is the one returned in the result.
  EXPECT_EQ(request.body,
            "serverip=127.0.0.25&username=demo&Upassword=demo123"
            "&checkcode=3401abe964d29abe174dc804f4a6a348");
  EXPECT_EQ(request.readTimeoutMs, 4000u);
}

// Scheme "1" sends nothing, and no reply is queued here, yet the result must still carry the check
// code.
TEST_F(ConnectionCheckTest, CheckCodeIsFormedAlsoWhenTheSchemeNeedsNoServer) {
  session_.CheckDigestA = u"a";
  session_.CheckDigestB = u"b";
  schemeCode_ = u"1";
  ScriptedHttp http;
  const ConnectionCheckResult result = Form(http);
  EXPECT_EQ(result.checkCode, CheckCodeFor(profile_, {u"a", u"b"}));
  EXPECT_EQ(result.checkCode.size(), 32u);
}

TEST_F(ConnectionCheckTest, NoReplyIsSentOnceAndNeverToTheFallback) {
  // An empty body counts as no reply, just like a timeout, a failed connect or an error status; it
  // is not treated as an unreadable answer.
  const HttpResponse failures[] = {
      ScriptedHttp::Failure(HttpOutcome::Timeout),
      ScriptedHttp::Failure(HttpOutcome::ConnectFailed),
      ScriptedHttp::ErrorStatus(500),
      ScriptedHttp::Body(u""),
  };
  for (const HttpResponse& failure : failures) {
    ScriptedHttp http;
    http.Enqueue(failure);
    // The fallback would answer with a reply that allows the dial, so turning to it would change
    // the outcome as well as the list of addresses.
    http.AnswerUrl("http://10.0.0.2:7000/sysadmin/useradmin/ipcheckzelvo21.php",
                   ScriptedHttp::Body(profile_.UseAccountReply));

    const ConnectionCheckResult result = Form(http);

    EXPECT_EQ(result.outcome, ConnectionCheckOutcome::NoReply);
    EXPECT_EQ(result.statusLabel,
              u"network quality is poor, please try connecting again or try again later");
    EXPECT_EQ(http.RequestedUrls(), std::vector<std::string>{kIpcheckUrl});
    // A failure must not move the session over to the fallback server either.
    EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
  }
}

TEST_F(ConnectionCheckTest, EveryReplyFormGivesItsCredentialsOrNoUserName) {
  const Text use = profile_.UseAccountReply;
  const Text issued = profile_.IssuedCredentialSeparator;
  const Text named = profile_.AccountNameSeparator;
  struct Case {
    const char* what;
    Text reply;
    ConnectionCheckOutcome outcome;
    DialCredentials credentials;
  };
  // A separator counts only with text on both sides. In issued + "1" + named + name, nothing
  // stands before the issued separator, so that form is passed over and the name form yields
  // sjz_alice. The use-account reply must match exactly, so capitals or a line break spoil it.
  // Unusable replies leave the user name empty but keep the account's password.
  const Case cases[] = {
      {"use the account", use, ConnectionCheckOutcome::Dial, {u"alice", u"secret", true}},
      {"issued name and password", kVpnAliceTwice + issued + kAliceDz24Credential,
       ConnectionCheckOutcome::Dial, {u"vpn_alice", u"aliceDz24", false}},
      {"issued name for the account password", u"1" + named + kSjzAliceTwice,
       ConnectionCheckOutcome::Dial, {u"sjz_alice", u"secret", true}},
      {"any leading part", u"lead-7" + named + kSjzAliceTwice, ConnectionCheckOutcome::Dial,
       {u"sjz_alice", u"secret", true}},
      {"issued separator first, then a name reply", issued + u"1" + named + kSjzAliceTwice,
       ConnectionCheckOutcome::Dial, {u"sjz_alice", u"secret", true}},
      {"issued name without password", kVpnAliceTwice + issued,
       ConnectionCheckOutcome::NoUserName, {u"", u"secret", true}},
      {"name without leading part", named + kSjzAliceTwice, ConnectionCheckOutcome::NoUserName,
       {u"", u"secret", true}},
      {"name separator with nothing after it", u"1" + named, ConnectionCheckOutcome::NoUserName,
       {u"", u"secret", true}},
      {"use-account reply and a line break", use + u"\r\n", ConnectionCheckOutcome::NoUserName,
       {u"", u"secret", true}},
      {"use-account reply in capitals", u"4GQUMEY78UUMW15AUW4NNJ4CFR1774Z9",
       ConnectionCheckOutcome::NoUserName, {u"", u"secret", true}},
      {"status word", u"error", ConnectionCheckOutcome::NoUserName, {u"", u"secret", true}},
      {"garbage", u"no line information", ConnectionCheckOutcome::NoUserName,
       {u"", u"secret", true}},
      {"both separators only", issued + named, ConnectionCheckOutcome::NoUserName,
       {u"", u"secret", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConnectionCheckResult result = FormWithReply(c.reply);

    EXPECT_TRUE(result.askedServer);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.credentials, c.credentials);
    // The message is filled exactly when the reply gives no user name.
    EXPECT_EQ(result.message.empty(), c.outcome == ConnectionCheckOutcome::Dial);
  }
}

TEST_F(ConnectionCheckTest, FailureTextsFollowTheLanguage) {
  struct Case {
    int language;
    Text noReply;
    Text noUserName;
  };
  const Case cases[] = {
      {1, u"服务器繁忙或此时网络质量差，请更换线路或稍后再试",
       u"无法向服务器查询线路信息，请重新尝试连接或稍后再试."},
      {2, u"network quality is poor, please try connecting again or try again later",
       u"Unable to query the server line information, please try connecting again or try "
       u"again later."},
      {3, u"服務器繁忙或此時網絡質量差，請更換線路或稍後再試",
       u"無法向服務器查詢線路信息，請重新嘗試連接或稍後再試."},
  };
  for (const Case& c : cases) {
    session_.UiLanguage = c.language;
    // The two failures report in different fields: a missing reply sets the status label, an
    // unusable one sets the message.
    EXPECT_EQ(FormWithReply(u"").statusLabel, c.noReply);
    EXPECT_EQ(FormWithReply(u"garbage").message, c.noUserName);
  }
}

}  // namespace
}  // namespace dezor
