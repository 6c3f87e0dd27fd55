/*
 * Sends requests through the client's own helpers HttpGetText, PostForm and PostToControlServer,
 * and builds raw requests where the outcome, status or cut flag matters. A test first sets its
 * routes on the loopback server, then sends, then compares both the response and what the server
 * recorded. The fixture is built anew for each test, so routes and recorded requests never carry
 * over and exact request counts can be checked.
 */
#pragma once
// Behaviour that every real HTTP adapter must show, checked against the test
// server on loopback through the request styles the client uses. An adapter's
// test file instantiates the suite with a factory type:
//
//   struct MyAdapter { static std::unique_ptr<HttpPort> Make(); };
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, HttpPortContract, ::testing::Types<MyAdapter>);
//
// The server writes bodies in GBK, the ANSI code page of Simplified Chinese
// Windows; adapters are expected to decode them from that code page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ports/HttpPort.h"
#include "core/protocol/FormPost.h"
#include "core/protocol/TextGet.h"
#include "core/session/Session.h"
#include "support/TestHttpServer.h"

namespace dezor::test {

// The base class depends on Adapter, so the tests have to reach these members through this->; a
// bare http_ would not compile in them.
template <typename Adapter>
class HttpPortContract : public ::testing::Test {
 protected:
  // Gives a test the outcome and status that HttpGetText hides. The body cap and the cut flag keep
  // their defaults here, which is why the test of a request's own cap builds its request itself.
  HttpResponse Get(const std::string& url, std::uint32_t readTimeoutMs = 30000,
                   bool followRedirects = true) {
    HttpRequest request;
    request.url = url;
    request.userAgent = "contract";
    request.readTimeoutMs = readTimeoutMs;
    request.followRedirects = followRedirects;
    return http_->Send(request);
  }

  std::unique_ptr<HttpPort> http_ = Adapter::Make();
  TestHttpServer server_;
};

TYPED_TEST_SUITE_P(HttpPortContract);

TYPED_TEST_P(HttpPortContract, TextGetReturnsBodyAndIdentifiesItself) {
  this->server_.On("/sysadmin/useradmin/vpnlistzelvo21.php", Route::Bytes("[area]\r\nline=1"));
  const Text url = Utf8ToText(this->server_.Url("/sysadmin/useradmin/vpnlistzelvo21.php")) +
                   u"?viewstr=0a1b2c3d&&viewuser=张三";

  EXPECT_EQ(HttpGetText(*this->http_, url), u"[area]\r\nline=1");

  const auto requests = this->server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/sysadmin/useradmin/vpnlistzelvo21.php");
  // The doubled && has to arrive as written, while the name goes out as percent-encoded UTF-8, not
  // in the GBK of the bodies: 张 is E5 BC A0 and 三 is E4 B8 89.
  EXPECT_EQ(requests[0].query, "viewstr=0a1b2c3d&&viewuser=%E5%BC%A0%E4%B8%89");
  // HttpGetText chooses this agent and the Accept value; an adapter must pass them on and not put
  // its HTTP library's own in their place.
  EXPECT_EQ(requests[0].Header("User-Agent"), "iisuser_class");
  EXPECT_EQ(requests[0].Header("Accept"), "text/html, */*");
}

TYPED_TEST_P(HttpPortContract, FormPostSendsFieldsInOrderWithIndyIdentity) {
  this->server_.On("/sysadmin/useradmin/usercheckzelvo21.php", Route::Bytes("error"));
  // The password holds the characters that have a meaning in a form. A space turns into +, so a
  // real + must become %2B, and an unescaped & or = would split the value into further fields. The
  // field without a value must still be sent, as "empty=".
  const FormFields fields = {{"UserID", u"张三"}, {"Upassword", u"a b&c=d+e%"}, {"empty", u""}};

  const PostAnswer answer = PostForm(
      *this->http_, Utf8ToText(this->server_.Url("/sysadmin/useradmin/usercheckzelvo21.php")),
      fields);

  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, u"error");
  const auto requests = this->server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "UserID=%E5%BC%A0%E4%B8%89&Upassword=a+b%26c%3Dd%2Be%25&empty=");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(requests[0].Header("Accept"), "text/html, */*");
}

TYPED_TEST_P(HttpPortContract, EmptyBodyIsAnAnswer) {
  this->server_.On("/empty", Route::Bytes(""));
  const PostAnswer answer = PostForm(*this->http_, Utf8ToText(this->server_.Url("/empty")), {});
  // An empty answer and no answer are different results: here the optional is set and holds empty
  // text, while a post that no server answered gives nullopt.
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->empty());
}

// The literal is broken before 30 because a hex escape takes in every hex digit that follows:
// \xE030 would be read as one value too large for a char. The next test breaks its literal before
// cd for the same reason.
TYPED_TEST_P(HttpPortContract, GbkBodyIsDecodedToChinese) {
  // "欢迎使用加速器|剩余30天" in GBK.
  this->server_.On("/gbk", Route::Bytes("\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3\xBC\xD3\xCB\xD9\xC6\xF7"
                                        "|\xCA\xA3\xD3\xE0"
                                        "30\xCC\xEC"));
  EXPECT_EQ(HttpGetText(*this->http_, Utf8ToText(this->server_.Url("/gbk"))),
            u"欢迎使用加速器|剩余30天");
}

TYPED_TEST_P(HttpPortContract, InvalidGbkBytesDoNotBreakDecoding) {
  // 0xFF never starts a GBK character; 0x81 at the end is a cut-off lead byte.
  this->server_.On("/broken", Route::Bytes("ab\xFF"
                                           "cd\x81"));
  const HttpResponse response = this->Get(this->server_.Url("/broken"));
  ASSERT_TRUE(response.ok());
  EXPECT_EQ(response.body.substr(0, 2), u"ab");
  // What a bad byte turns into is left to the adapter, so cd is searched for from index 2 on
  // instead of being expected at a fixed place.
  EXPECT_NE(response.body.find(u"cd", 2), Text::npos);
}

TYPED_TEST_P(HttpPortContract, FailuresAreReportedAndGiveEmptyText) {
  this->server_.On("/error", Route::Bytes("server error page", 500));
  this->server_.On("/dropped", Route::Dropped());
  // One byte over the cap is enough for a refusal. These cases still report status 200, because
  // the head had arrived, whereas the closed port and the dropped connection have no status and
  // report 0.
  this->server_.On("/huge", Route::Generated(kMaxHttpBodyBytes + 1));
  this->server_.On("/huge-unsized", Route::Generated(kMaxHttpBodyBytes + 1, true));
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x";
  struct Case {
    std::string url;
    HttpOutcome outcome;
    int status;
  };
  const Case cases[] = {
      {closed, HttpOutcome::ConnectFailed, 0},
      {this->server_.Url("/error"), HttpOutcome::HttpError, 500},
      {this->server_.Url("/missing"), HttpOutcome::HttpError, 404},
      {this->server_.Url("/dropped"), HttpOutcome::Failed, 0},
      {this->server_.Url("/huge"), HttpOutcome::TooLarge, 200},
      {this->server_.Url("/huge-unsized"), HttpOutcome::TooLarge, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const HttpResponse response = this->Get(c.url);
    EXPECT_EQ(response.outcome, c.outcome);
    EXPECT_EQ(response.status, c.status);
    // The 500 reply does carry a page, but it must not come through: HttpGetText returns text
    // alone, so its caller could not tell an error page from real content.
    EXPECT_TRUE(response.body.empty());
    EXPECT_TRUE(HttpGetText(*this->http_, Utf8ToText(c.url)).empty());
  }
}

TYPED_TEST_P(HttpPortContract, BodyOfExactlyTheCapIsAccepted) {
  // Counterpart of the /huge routes above: the cap itself passes and one byte more is refused, so
  // an adapter that compares with >= where > is needed fails here.
  this->server_.On("/full", Route::Generated(kMaxHttpBodyBytes, true));
  const HttpResponse response = this->Get(this->server_.Url("/full"));
  ASSERT_EQ(response.outcome, HttpOutcome::Ok);
  ASSERT_EQ(response.body.size(), kMaxHttpBodyBytes);
  EXPECT_EQ(response.body.substr(0, 3), u"abc");
}

TYPED_TEST_P(HttpPortContract, BodyOverTheRequestsOwnCapIsRefusedOrCutAsAsked) {
  constexpr std::size_t kCap = 100000;  // more than one read of the adapters
  // 300007 bytes against a cap of 100000, so the limit falls well inside the body and the body
  // does not end on a multiple of it.
  this->server_.On("/long", Route::Generated(3 * kCap + 7));
  this->server_.On("/long-unsized", Route::Generated(3 * kCap + 7, true));
  this->server_.On("/exact", Route::Generated(kCap, true));
  const auto get = [&](const char* path, bool cut) {
    HttpRequest request;
    request.url = this->server_.Url(path);
    request.userAgent = "contract";
    request.maxBodyBytes = kCap;
    request.cutAtMaxBody = cut;
    return this->http_->Send(request);
  };
  struct Case {
    const char* path;
    bool cut;
    HttpOutcome outcome;
    std::size_t bodySize;
    bool reportedCut;
  };
  const Case cases[] = {
      {"/long", false, HttpOutcome::TooLarge, 0, false},
      {"/long-unsized", false, HttpOutcome::TooLarge, 0, false},
      {"/long", true, HttpOutcome::Ok, kCap, true},
      {"/long-unsized", true, HttpOutcome::Ok, kCap, true},
      {"/exact", true, HttpOutcome::Ok, kCap, false},
      {"/exact", false, HttpOutcome::Ok, kCap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.cut ? " cut" : " refused"));
    const HttpResponse response = get(c.path, c.cut);
    EXPECT_EQ(response.outcome, c.outcome);
    EXPECT_EQ(response.status, 200);
    // A full buffer alone does not mean a cut. /exact also delivers 100000 bytes but must report
    // false, so the adapter has to find out whether more would have followed.
    EXPECT_EQ(response.cut, c.reportedCut);
    EXPECT_EQ(response.body.size(), c.bodySize);
    // A refused body is empty, not partial, so there is no beginning to compare; a cut body must
    // keep its first bytes.
    if (c.bodySize > 0) {
      EXPECT_EQ(response.body.substr(0, 5), u"abcde");
    }
  }
}

TYPED_TEST_P(HttpPortContract, RedirectsAreFollowedOnlyWhenAsked) {
  this->server_.On("/new", Route::Bytes("moved here"));
  this->server_.On("/absolute", Route::Redirect(this->server_.Url("/new")));
  this->server_.On("/relative", Route::Redirect("/new", 301));

  EXPECT_EQ(HttpGetText(*this->http_, Utf8ToText(this->server_.Url("/absolute"))),
            u"moved here");
  EXPECT_EQ(HttpGetText(*this->http_, Utf8ToText(this->server_.Url("/relative"))),
            u"moved here");
  // One fetch for the absolute 302 and one for the relative 301. The count is still 2 after the
  // request that does not follow, which shows that no third fetch was made.
  EXPECT_EQ(this->server_.RequestsTo("/new").size(), 2u);

  // The form POST does not follow: the redirect itself is the answer.
  const HttpResponse response = this->Get(this->server_.Url("/absolute"), 2000, false);
  // An unfollowed redirect counts as Ok, unlike 404 and 500, so a caller that needs to know must
  // look at the status.
  EXPECT_EQ(response.outcome, HttpOutcome::Ok);
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(this->server_.RequestsTo("/new").size(), 2u);
}

TYPED_TEST_P(HttpPortContract, ReadTimeoutEndsAWaitForASlowServer) {
  this->server_.On("/slow", Route::Delayed(1500, "late"));
  Route stalled = Route::Bytes("body after the head");
  // Holds back the body only, after the head has gone out. The time-out must therefore also cover
  // reading the body, not just the wait for the first answer.
  stalled.bodyDelayMs = 1500;
  this->server_.On("/stalled", stalled);
  this->server_.On("/prompt", Route::Delayed(200, "in time"));

  for (const char* path : {"/slow", "/stalled"}) {
    SCOPED_TRACE(path);
    const HttpResponse late = this->Get(this->server_.Url(path), 300);
    EXPECT_EQ(late.outcome, HttpOutcome::Timeout);
    EXPECT_TRUE(late.body.empty());
    // The adapter must not repeat a timed-out request by itself; moving on to another server is
    // decided above it, in PostToControlServer.
    EXPECT_EQ(this->server_.RequestsTo(path).size(), 1u);
  }

  // A 200 ms delay within a 3000 ms limit succeeds, so the time-outs above come from the request's
  // own 300 ms and not from any delay at all.
  const HttpResponse prompt = this->Get(this->server_.Url("/prompt"), 3000);
  EXPECT_EQ(prompt.outcome, HttpOutcome::Ok);
  EXPECT_EQ(prompt.body, u"in time");
}

TYPED_TEST_P(HttpPortContract, ControlPostMovesToFallbackWhenTheServerIsTooSlow) {
  const std::string path = "/sysadmin/useradmin/datecheckzelvo21.php";
  TestHttpServer fallback;
  this->server_.On(path, Route::Delayed(2500, "late"));  // past the 2000 ms read time-out
  fallback.On(path, Route::Bytes("30"));
  Session session;
  session.ControlServerAddress = Utf8ToText(this->server_.Address());
  session.FallbackServerAddress = Utf8ToText(fallback.Address());
  const ControlPost post{path, {{"UserID", u"u1"}, {"Upassword", u"p1"}}};

  const PostAnswer first = PostToControlServer(*this->http_, session, post);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, u"30");
  // The address that answered is written back into the session, and this is what lets the next
  // post skip the slow server.
  EXPECT_EQ(session.ControlServerAddress, Utf8ToText(fallback.Address()));

  // Later requests go straight to the new control server.
  EXPECT_EQ(PostToControlServer(*this->http_, session, post), PostAnswer(u"30"));
  // Two posts make three requests: the first goes to the slow server and then to the fallback, the
  // second to the fallback alone.
  EXPECT_EQ(this->server_.RequestsTo(path).size(), 1u);
  const auto retried = fallback.RequestsTo(path);
  ASSERT_EQ(retried.size(), 2u);
  EXPECT_EQ(retried[0].body, "UserID=u1&Upassword=p1");
  EXPECT_EQ(retried[0].body, this->server_.RequestsTo(path)[0].body);
}

TYPED_TEST_P(HttpPortContract, ControlPostWithoutAnyServerHasNoAnswer) {
  const std::string path = "/sysadmin/useradmin/usercheckzelvo21.php";
  this->server_.On(path, Route::Bytes("", 503));
  Session session;
  session.ControlServerAddress = Utf8ToText(this->server_.Address());
  session.FallbackServerAddress = u"127.0.0.1:" + Utf8ToText(std::to_string(ClosedLoopbackPort()));
  // Kept for comparison, since a fallback that fails as well must not be adopted: the session goes
  // on naming the server it started with.
  const Text before = session.ControlServerAddress;

  EXPECT_EQ(PostToControlServer(*this->http_, session, {path, {{"UserID", u"u1"}}}),
            std::nullopt);
  EXPECT_EQ(session.ControlServerAddress, before);
  // The 503 sends the post on to the fallback, and the first server is not asked a second time
  // when that fails too.
  EXPECT_EQ(this->server_.RequestsTo(path).size(), 1u);
}

// Each TYPED_TEST_P above has to be named here as well; GoogleTest reports an error for a test
// that is defined but not listed.
REGISTER_TYPED_TEST_SUITE_P(HttpPortContract, TextGetReturnsBodyAndIdentifiesItself,
                            FormPostSendsFieldsInOrderWithIndyIdentity, EmptyBodyIsAnAnswer,
                            GbkBodyIsDecodedToChinese, InvalidGbkBytesDoNotBreakDecoding,
                            FailuresAreReportedAndGiveEmptyText, BodyOfExactlyTheCapIsAccepted,
                            BodyOverTheRequestsOwnCapIsRefusedOrCutAsAsked,
                            RedirectsAreFollowedOnlyWhenAsked, ReadTimeoutEndsAWaitForASlowServer,
                            ControlPostMovesToFallbackWhenTheServerIsTooSlow,
                            ControlPostWithoutAnyServerHasNoAnswer);

}  // namespace dezor::test
