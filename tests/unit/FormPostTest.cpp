/*
 * Checks how a form is encoded and posted to the control server, and when the fallback server
 * takes over. PostToControlServer builds the URL from the address in the session and the path of
 * the post; if that request fails it sends the same form to the fallback, and a success there
 * rewrites ControlServerAddress for all later posts. PostToControlServerOnce makes a single
 * attempt, and PostForm takes a complete URL and no session. ScriptedHttp supplies the answers and
 * records the requests, so the tests can check the order of URLs as well as the results.
 */
#include <gtest/gtest.h>

#include "core/protocol/FormPost.h"
#include "core/session/Session.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kPath[] = "/sysadmin/useradmin/usercheckzelvo21.php";
// The session holds only host and port, so the scheme and the path are added when the request is
// made.
constexpr char kPrimaryUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/usercheckzelvo21.php";
constexpr char kFallbackUrl[] = "http://10.0.0.2:8080/sysadmin/useradmin/usercheckzelvo21.php";

class FormPostTest : public ::testing::Test {
 protected:
  FormPostTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:8080";
  }

  ControlPost Usercheck(std::uint32_t readTimeoutMs = kFormPostTimeoutMs) const {
    return ControlPost{kPath, {{"UserID", u"alice"}, {"Upassword", u"secret"}}, readTimeoutMs};
  }

  ScriptedHttp http_;
  Session session_;
};

TEST_F(FormPostTest, AnyFailureRetriesOnTheFallbackWhichThenBecomesTheControlServer) {
  const HttpResponse failures[] = {
      ScriptedHttp::Failure(HttpOutcome::ConnectFailed),
      ScriptedHttp::Failure(HttpOutcome::Timeout),
      ScriptedHttp::ErrorStatus(500),
      ScriptedHttp::ErrorStatus(404),
      ScriptedHttp::Failure(HttpOutcome::TooLarge),
      ScriptedHttp::Failure(HttpOutcome::Failed),
  };
  for (const HttpResponse& failure : failures) {
    SCOPED_TRACE(static_cast<int>(failure.outcome));
    // Each failure gets its own transport and a copy of the session, because a successful fallback
    // changes the control address and would send the next case straight to the second server.
    ScriptedHttp http;
    Session session = session_;
    http.AnswerUrl(kPrimaryUrl, failure);
    http.AnswerUrl(kFallbackUrl, ScriptedHttp::Body(u"ok"));

    EXPECT_EQ(PostToControlServer(http, session, Usercheck(4000)), PostAnswer(u"ok"));

    EXPECT_EQ(session.ControlServerAddress, u"10.0.0.2:8080");
    // The fallback address is kept, not swapped with the old control address, so after the switch
    // both fields name the same server.
    EXPECT_EQ(session.FallbackServerAddress, u"10.0.0.2:8080");
    ASSERT_EQ(http.Requests().size(), 2u);
    const HttpRequest& first = http.Requests()[0];
    const HttpRequest& retry = http.Requests()[1];
    EXPECT_EQ(first.url, kPrimaryUrl);
    EXPECT_EQ(retry.url, kFallbackUrl);
    EXPECT_EQ(retry.body, first.body);
    EXPECT_EQ(retry.readTimeoutMs, 4000u);
    EXPECT_EQ(first.readTimeoutMs, 4000u);
  }
}

TEST_F(FormPostTest, AfterTheSwitchEveryLaterRequestGoesToTheNewControlServer) {
  // The queued timeout is used up by the first request, the one to the primary; the following
  // requests are answered by their URL.
  http_.Enqueue(ScriptedHttp::Failure(HttpOutcome::Timeout));
  http_.AnswerUrl(kFallbackUrl, ScriptedHttp::Body(u"ok"));
  const std::string datecheckUrl = "http://10.0.0.2:8080/sysadmin/useradmin/datecheckzelvo21.php";
  http_.AnswerUrl(datecheckUrl, ScriptedHttp::Body(u"12"));
  ASSERT_EQ(PostToControlServer(http_, session_, Usercheck()), PostAnswer(u"ok"));

  const ControlPost datecheck{"/sysadmin/useradmin/datecheckzelvo21.php", {}};
  EXPECT_EQ(PostToControlServer(http_, session_, datecheck), PostAnswer(u"12"));
  EXPECT_EQ(PostToControlServerOnce(http_, session_, Usercheck()), PostAnswer(u"ok"));

  // Three posts make four requests: the first needs a retry, and the other two go directly to the
  // new control server.
  EXPECT_EQ(http_.RequestedUrls(),
            (std::vector<std::string>{kPrimaryUrl, kFallbackUrl, datecheckUrl, kFallbackUrl}));
}

TEST_F(FormPostTest, BothServersFailingGivesNoAnswerAndKeepsTheAddresses) {
  http_.AnswerUrl(kPrimaryUrl, ScriptedHttp::Failure(HttpOutcome::Timeout));
  http_.AnswerUrl(kFallbackUrl, ScriptedHttp::ErrorStatus(503));

  EXPECT_EQ(PostToControlServer(http_, session_, Usercheck()), std::nullopt);

  // The switch depends on an answer from the fallback. Here it returns 503, so the old control
  // address stays and the next post would try it first again.
  EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
  EXPECT_EQ(session_.FallbackServerAddress, u"10.0.0.2:8080");
  EXPECT_EQ(http_.Requests().size(), 2u);
}

TEST_F(FormPostTest, OnceOnlyVariantNeverRetries) {
  http_.AnswerUrl(kPrimaryUrl, ScriptedHttp::Failure(HttpOutcome::Timeout));
  http_.AnswerUrl(kFallbackUrl, ScriptedHttp::Body(u"ok"));

  EXPECT_EQ(PostToControlServerOnce(http_, session_, Usercheck(4000)), std::nullopt);

  EXPECT_EQ(http_.RequestedUrls(), std::vector<std::string>{kPrimaryUrl});
  EXPECT_EQ(http_.Requests()[0].readTimeoutMs, 4000u);
  EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
}

// Whatever a server delivers counts as an answer, including an error text. An empty body is
// PostAnswer(u""), which differs from the nullopt of a failed request, so it must not trigger the
// retry.
TEST_F(FormPostTest, AnAnswerFromTheControlServerIsNotRetriedEvenWhenEmpty) {
  const Text bodies[] = {u"", u"error", u"用户名或密码错误"};
  for (const Text& body : bodies) {
    ScriptedHttp http;
    http.AnswerUrl(kPrimaryUrl, ScriptedHttp::Body(body));
    http.AnswerUrl(kFallbackUrl, ScriptedHttp::Body(u"from the fallback"));

    EXPECT_EQ(PostToControlServer(http, session_, Usercheck()), PostAnswer(body));
    EXPECT_EQ(http.RequestedUrls(), std::vector<std::string>{kPrimaryUrl});
    EXPECT_EQ(session_.ControlServerAddress, u"10.0.0.1:80");
  }
}

TEST_F(FormPostTest, RequestCarriesTheFormAndTheHttpComponentIdentity) {
  http_.AnswerUrl(kPrimaryUrl, ScriptedHttp::Body(u"ok"));
  PostToControlServer(http_, session_, Usercheck());

  ASSERT_EQ(http_.Requests().size(), 1u);
  const HttpRequest& request = http_.Requests()[0];
  EXPECT_EQ(request.method, HttpMethod::Post);
  EXPECT_EQ(request.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(request.accept, "text/html, */*");
  EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(request.body, "UserID=alice&Upassword=secret");
  // This is the default from kFormPostTimeoutMs, as Usercheck was called without an argument.
  EXPECT_EQ(request.readTimeoutMs, 2000u);
  EXPECT_FALSE(request.followRedirects);
}

// Names and values follow the same rules: a blank becomes a plus sign, letters, digits and -._*
// stay, and other characters become upper-case percent escapes of their UTF-8 bytes. Order and
// repeated names are kept. The surrogate pair for U+1F3AE is joined first and gives the four bytes
// F0 9F 8E AE, while a lone 0xD800 is replaced by U+FFFD, the bytes EF BF BD.
TEST(FormBodyTest, EncodesFieldsInOrder) {
  struct Case {
    FormFields fields;
    std::string body;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"UserID", u""}}, "UserID="},
      {{{"b", u"2"}, {"a", u"1"}, {"b", u"3"}}, "b=2&a=1&b=3"},
      {{{"UserID", u"张三"}}, "UserID=%E5%BC%A0%E4%B8%89"},
      {{{"p", u"a b&c=d+e%f"}}, "p=a+b%26c%3Dd%2Be%25f"},
      {{{"p", u"-._*~/?#\r\n"}}, "p=-._*%7E%2F%3F%23%0D%0A"},
      {{{"p", u"\U0001F3AE"}}, "p=%F0%9F%8E%AE"},
      {{{"p", Text(1, char16_t(0xD800))}}, "p=%EF%BF%BD"},  // lone surrogate
      {{{"user name", u"x"}}, "user+name=x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(EncodeFormBody(c.fields), c.body);
  }
}

TEST(FormPostUrlTest, PostFormSendsToTheGivenUrl) {
  ScriptedHttp http;
  http.AnswerUrl("http://forms.example:8000/sysadmin/useradmin/mypass_savezelvo21.php",
                 ScriptedHttp::Body(u"ok"));

  EXPECT_EQ(PostForm(http, u"http://forms.example:8000/sysadmin/useradmin/mypass_savezelvo21.php",
                     {{"UserID", u"u"}}),
            PostAnswer(u"ok"));
  // No answer is scripted for this URL, so the request fails; without a session there is no second
  // server to try.
  EXPECT_EQ(PostForm(http, u"http://forms.example:8000/other.php", {}), std::nullopt);
}

}  // namespace
}  // namespace dezor
