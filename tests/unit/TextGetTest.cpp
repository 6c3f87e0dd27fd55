/*
 * Checks the plain GET helper, which hands back the body on success and an empty text otherwise.
 * The scripted server answers by URL and records each request for inspection.
 */
#include <gtest/gtest.h>

#include "core/protocol/TextGet.h"
#include "platform/sim/ScriptedHttp.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

constexpr char kUrl[] = "http://1.2.3.4:8000/sysadmin/useradmin/netcheckzelvo21.php";

TEST(TextGetTest, ReturnsTheBodyOfASuccessfulGet) {
  ScriptedHttp http;
  http.AnswerUrl(kUrl, ScriptedHttp::Body(u"a|b|c|d|e"));

  EXPECT_EQ(HttpGetText(http, Utf8ToText(kUrl)), u"a|b|c|d|e");

  ASSERT_EQ(http.Requests().size(), 1u);
  const HttpRequest& request = http.Requests()[0];
  EXPECT_EQ(request.method, HttpMethod::Get);
  EXPECT_EQ(request.url, kUrl);
  EXPECT_EQ(request.userAgent, "iisuser_class");
  EXPECT_EQ(request.readTimeoutMs, 30000u);
  EXPECT_TRUE(request.followRedirects);
  EXPECT_TRUE(request.body.empty());
}

// The caller gets no reason for a failure and cannot tell it from a successful empty body. The
// stale body is planted in a copy to prove that the outcome decides, not the presence of text.
TEST(TextGetTest, EveryFailureGivesAnEmptyText) {
  const HttpResponse failures[] = {
      ScriptedHttp::Failure(HttpOutcome::ConnectFailed),
      ScriptedHttp::Failure(HttpOutcome::Timeout),
      ScriptedHttp::ErrorStatus(500),
      ScriptedHttp::Failure(HttpOutcome::TooLarge),
      ScriptedHttp::Failure(HttpOutcome::Failed),
  };
  for (const HttpResponse& failure : failures) {
    ScriptedHttp http;
    HttpResponse withStaleBody = failure;
    withStaleBody.body = u"must not leak";  // a failure's body is never used
    http.AnswerUrl(kUrl, withStaleBody);
    EXPECT_EQ(HttpGetText(http, Utf8ToText(kUrl)), u"") << static_cast<int>(failure.outcome);
  }
}

// Only the recorded URL matters here, so the result is dropped. The space becomes %20 and each
// Chinese character three escaped UTF-8 bytes, while the doubled && passes unchanged.
TEST(TextGetTest, NonAsciiPartsOfTheUrlAreSentPercentEncoded) {
  ScriptedHttp http;
  HttpGetText(http, u"http://h:80/vpnlistzelvo21.php?viewstr=0a1b&&viewuser=张 三");
  EXPECT_EQ(http.RequestedUrls(),
            std::vector<std::string>{
                "http://h:80/vpnlistzelvo21.php?viewstr=0a1b&&viewuser=%E5%BC%A0%20%E4%B8%89"});
}

}  // namespace
}  // namespace dezor
