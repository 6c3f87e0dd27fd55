/*
 * Runs the typed HttpPort contract suite on HttplibClient and checks how raw body bytes become
 * text. The contract gets its client only through the adapter's Make. DecodeCodePage is tested
 * directly with valid, broken and cut-off input, and then through the client, whose constructor
 * argument picks the code page.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/native/CodePageDecoder.h"
#include "platform/native/HttplibClient.h"
#include "support/HttpPortContract.h"
#include "support/TestHttpServer.h"

namespace dezor::test {
namespace {

struct HttplibAdapter {
  static std::unique_ptr<HttpPort> Make() { return std::make_unique<native::HttplibClient>(); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Httplib, HttpPortContract, ::testing::Types<HttplibAdapter>);

}  // namespace dezor::test

namespace dezor::native {
namespace {

TEST(CodePageDecoderTest, DecodesAndReplacesInvalidBytes) {
  struct Case {
    const char* codePage;
    std::string bytes;
    Text text;
  };
  // The literal "a\xFF" "b" is split because b is a hex digit and would otherwise be read as part
  // of the escape.
  const Case cases[] = {
      {"CP936", "\xD6\xD0\xCE\xC4 ok", u"中文 ok"},
      {"CP936", "a\xFF" "b", u"a\uFFFDb"},             // not a GBK lead byte
      {"CP936", "ab\x81", u"ab\uFFFD"},                // lead byte cut off at the end
      {"CP936", "", u""},
      {"UTF-8", "\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
      {"no-such-code-page", "a\xE9", u"a\u00E9"},      // unknown: one character per byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text);
  }
}

TEST(HttplibClientTest, DecodesBodiesInTheCodePageItWasGiven) {
  test::TestHttpServer server;
  server.On("/utf8", test::Route::Bytes("\xE4\xB8\xAD\xE6\x96\x87"));
  HttpRequest request;
  request.url = server.Url("/utf8");

  EXPECT_EQ(HttplibClient("UTF-8").Send(request).body, u"中文");
  // The default client must differ, or the first check would prove nothing about the argument.
  EXPECT_NE(HttplibClient().Send(request).body, u"中文");  // the same bytes read as GBK
}

}  // namespace
}  // namespace dezor::native
