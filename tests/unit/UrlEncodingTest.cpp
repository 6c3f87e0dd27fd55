/*
 * Checks how request addresses are prepared: escaping a URL for sending, and choosing the
 * language's variant of a server path. Both are plain functions compared against tables.
 */
#include <gtest/gtest.h>

#include "core/protocol/EndpointVariant.h"
#include "core/protocol/UrlEncoding.h"

namespace dezor {
namespace {

// A percent sign is left alone so that existing escapes are not escaped twice; a literal one in
// the input therefore stays bare too. Other characters outside the URL syntax are escaped per
// UTF-8 byte, so 加 becomes %E5%8A%A0.
TEST(UrlEncodingTest, UrlKeepsItsSyntaxAndEscapesTheRest) {
  struct Case {
    Text url;
    std::string sent;
  };
  const Case cases[] = {
      {u"http://1.2.3.4:80/a/b.php?x=1&&y=2#f", "http://1.2.3.4:80/a/b.php?x=1&&y=2#f"},
      {u"http://h/p?q=%41", "http://h/p?q=%41"},  // an existing escape stays
      {u"http://h/p?q=a b", "http://h/p?q=a%20b"},
      {u"http://h/p?q=\"<>\\^`{|}", "http://h/p?q=%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {u"http://h/p?q=\r\n\x7F", "http://h/p?q=%0D%0A%7F"},
      {u"http://h/p?u=加速", "http://h/p?u=%E5%8A%A0%E9%80%9F"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(UrlFromText(c.url), c.sent);
  }
}

// Only languages 2 and 3 add a suffix. It goes before .php even when a query follows, and a path
// without .php stays unchanged.
TEST(EndpointVariantTest, InsertsTheLanguageBeforePhp) {
  struct Case {
    const char* path;
    int language;
    const char* result;
  };
  const Case cases[] = {
      {"/sysadmin/useradmin/usercheckzelvo21.php", 0, "/sysadmin/useradmin/usercheckzelvo21.php"},
      {"/sysadmin/useradmin/usercheckzelvo21.php", 1, "/sysadmin/useradmin/usercheckzelvo21.php"},
      {"/sysadmin/useradmin/usercheckzelvo21.php", 2,
       "/sysadmin/useradmin/usercheckzelvo21_en.php"},
      {"/sysadmin/useradmin/usercheckzelvo21.php", 3,
       "/sysadmin/useradmin/usercheckzelvo21_tw.php"},
      {"/sysadmin/useradmin/vpnlistzelvo21.php?viewstr=", 2,
       "/sysadmin/useradmin/vpnlistzelvo21_en.php?viewstr="},
      {"/no/extension", 3, "/no/extension"},
      {"/sysadmin/useradmin/usercheckzelvo21.php", 4, "/sysadmin/useradmin/usercheckzelvo21.php"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndpointForLanguage(c.path, c.language), c.result) << c.path << " " << c.language;
  }
}

}  // namespace
}  // namespace dezor
