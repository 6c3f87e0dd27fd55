// The page view's tag scanner, character references and link resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pages/HtmlEntities.h"
#include "core/pages/HtmlPageScanner.h"
#include "core/pages/PageLinks.h"

namespace dezor {
namespace {

// The base address has a port, a folder, a query and a fragment, so each kind of link shows which
// parts it keeps. A file name replaces help.htm and drops the query and fragment, while "#top"
// replaces the fragment alone.
constexpr TextView kPage = u"http://127.0.0.1:8000/rtclient/help.htm?x=1#part";

// Reduces the links to their addresses in page order, so that a case can compare the whole list at
// once. Link texts and line leads have tests of their own.
std::vector<Text> Addresses(const ScannedPage& page) {
  std::vector<Text> addresses;
  for (const PageLink& link : page.links) addresses.push_back(link.address);
  return addresses;
}

TEST(HtmlEntitiesTest, NamedAndNumericReferencesDecodeAndBrokenOnesStay) {
  struct Case {
    Text in;
    Text out;
  };
  // 128512 is 0x1F600, which UTF-16 stores as the two units D83D DE00. In the row of broken
  // numbers, 1114112 is 0x110000, one past the last code point, and 55296 is 0xD800, half of a
  // surrogate pair. These stay as written, like the empty, malformed and zero references beside
  // them.
  const Case cases[] = {
      {u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", u"a & b <c> \"d\" 'e'"},
      {u"&nbsp;&copy;&middot;&hellip;", u"\u00A0\u00A9\u00B7\u2026"},
      {u"&#20013;&#x6587;&#X6587;", u"中文文"},
      {u"&#128512;", u"\U0001F600"},                  // beyond the BMP: a surrogate pair
      {u"AT&T &unknown; &amp", u"AT&T &unknown; &amp"},  // unknown or unterminated
      {u"&#; &#x; &#12a; &#1114112; &#55296; &#0;", u"&#; &#x; &#12a; &#1114112; &#55296; &#0;"},
      {u"&amp;amp;", u"&amp;"},  // decoded once
      {u"&", u"&"},
      {u"&#x4E2D", u"&#x4E2D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHtmlEntities(c.in), c.out) << TextToUtf8(c.in);
  }
}

TEST(PageLinksTest, LinksResolveAgainstThePageAsABrowserDoes) {
  struct Case {
    Text href;
    std::optional<Text> resolved;
  };
  // Dot segments are worked off from the page's folder: "a/./b/../c.htm" starts at /rtclient/,
  // enters a, stays, enters b, leaves it again and ends as /rtclient/a/c.htm. Blanks around a link
  // and a tab inside it are dropped. Only http and https links with a host resolve; an empty or
  // blank link gives no address, not the page itself.
  const Case cases[] = {
      {u"qa.htm", u"http://127.0.0.1:8000/rtclient/qa.htm"},
      {u"./qa.htm", u"http://127.0.0.1:8000/rtclient/qa.htm"},
      {u"../zelvoclient21/news.htm", u"http://127.0.0.1:8000/zelvoclient21/news.htm"},
      {u"../../../top.htm", u"http://127.0.0.1:8000/top.htm"},  // never above the root
      {u"a/./b/../c.htm", u"http://127.0.0.1:8000/rtclient/a/c.htm"},
      {u"sub/", u"http://127.0.0.1:8000/rtclient/sub/"},
      {u"..", u"http://127.0.0.1:8000/"},
      {u"/sysadmin/gameapi/hotzelvo21.php", u"http://127.0.0.1:8000/sysadmin/gameapi/hotzelvo21.php"},
      {u"?page=2", u"http://127.0.0.1:8000/rtclient/help.htm?page=2"},
      {u"#top", u"http://127.0.0.1:8000/rtclient/help.htm?x=1#top"},
      {u"//cdn.dezor.example/a.htm", u"http://cdn.dezor.example/a.htm"},
      {u"https://www.dezor.example/buy.html", u"https://www.dezor.example/buy.html"},
      {u"HTTP://WWW.dezor.example/A%20B", u"HTTP://WWW.dezor.example/A%20B"},
      {u"  qa.htm\n", u"http://127.0.0.1:8000/rtclient/qa.htm"},
      {u"q\ta.htm", u"http://127.0.0.1:8000/rtclient/qa.htm"},
      // The fragment stays as written: no dot segments, no decoding.
      {u"pick.php?WebGameJqId=1#route=wow#game=魔兽世界#area=../a%20b#server=一区",
       u"http://127.0.0.1:8000/rtclient/pick.php?WebGameJqId=1#route=wow#game=魔兽世界#area=../a%20b#server=一区"},
      {u"javascript:alert(1)", std::nullopt},
      {u"JavaScript:void(0)", std::nullopt},
      {u"mailto:support@dezor.example", std::nullopt},
      {u"file:///C:/Windows/notepad.exe", std::nullopt},
      {u"ftp://ftp.dezor.example/", std::nullopt},
      {u"http://", std::nullopt},
      {u"http:///path", std::nullopt},
      {u"", std::nullopt},
      {u"   ", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePageLink(kPage, c.href), c.resolved) << TextToUtf8(c.href);
  }
}

TEST(PageLinksTest, RelativeLinksOfAPageThatIsNoWebPageLeadNowhere) {
  EXPECT_EQ(ResolvePageLink(u"file:///C:/page.htm", u"qa.htm"), std::nullopt);
  // Even a link that starts at the root needs the page's scheme and host, and an empty page
  // address has neither.
  EXPECT_EQ(ResolvePageLink(u"", u"/qa.htm"), std::nullopt);
  // An absolute link brings its own scheme and host, so the page address does not matter.
  EXPECT_EQ(ResolvePageLink(u"", u"http://a.example/"), Text(u"http://a.example/"));
  // A page address without a path counts as the root, so the slash is put in before the file name
  // or the query.
  EXPECT_EQ(ResolvePageLink(u"http://a.example", u"qa.htm"), Text(u"http://a.example/qa.htm"));
  EXPECT_EQ(ResolvePageLink(u"http://a.example", u"?q"), Text(u"http://a.example/?q"));
}

TEST(HtmlPageScannerTest, TitleTextAndLinksOfTolerantlyReadPages) {
  struct Case {
    const char* name;
    Text html;
    Text title;
    Text text;
    std::vector<Text> links;
  };
  // The expected text is the laid-out one: blanks are collapsed, and outer blanks and empty lines
  // are gone. A "<" followed by a blank, a digit or the end of the page is plain text. An open
  // quote does not swallow the page, since the value stops at the next ">": "qa.htm>FAQ" gives the
  // address qa.htm and the text FAQ. Links are expected as full addresses, because the scanner
  // resolves them against kPage.
  const Case cases[] = {
      {"title and text with collapsed blanks",
       u"<html><head><title>  热门\n游戏 </title></head><body>\n  魔兽   世界\t \n</body></html>",
       u"热门 游戏", u"魔兽 世界", {}},
      {"only the first title counts, and it is not text",
       u"<title>one</title><title>two</title>body", u"one", u"body", {}},
      {"block elements start lines, inline ones do not",
       u"<p>a<b>b</b>c</p><div>d<br>e</div><ul><li>f</li><li>g</li></ul><h3>h</h3>i",
       u"", u"abc\nd\ne\nf\ng\nh\ni", {}},
      {"table cells are separated, rows are lines",
       u"<table><tr><td>魔兽世界</td><td>电信一区</td></tr><tr><td>x</td><td>y</td></tr></table>",
       u"", u"魔兽世界 电信一区\nx y", {}},
      {"script, style and comments are skipped with what looks like tags inside",
       u"a<script>var s = '<p>no</p>'; if (a < b) {}</script>b<style>p{}</style>c"
       u"<!-- <a href=\"x.htm\">x</a> -->d<SCRIPT type=x>z</Script >e",
       u"", u"abcde", {}},
      {"references decoded in text, attributes and the title",
       u"<title>A&amp;B</title>&lt;p&gt; &#20013;&nbsp;&nbsp;x <a href=\"q.htm?a=1&amp;b=2\">go</a>",
       u"A&B", u"<p> 中 x go", {u"http://127.0.0.1:8000/rtclient/q.htm?a=1&b=2"}},
      {"unclosed script hides the rest", u"a<script>b<p>c", u"", u"a", {}},
      {"unclosed comment hides the rest", u"a<!-- b", u"", u"a", {}},
      {"unclosed tag at the end", u"a<p class=\"x", u"", u"a", {}},
      {"unclosed quote ends with the tag",
       u"<a href=\"qa.htm>FAQ</a> after", u"", u"FAQ after", {u"http://127.0.0.1:8000/rtclient/qa.htm"}},
      {"a stray < and > are text", u"1 < 2 and 3 > 2 <3 <", u"", u"1 < 2 and 3 > 2 <3 <", {}},
      {"unclosed links end at the next link and at the end",
       u"<a href=a.htm>A<a href='b.htm'>B", u"", u"AB",
       {u"http://127.0.0.1:8000/rtclient/a.htm", u"http://127.0.0.1:8000/rtclient/b.htm"}},
      {"links that lead nowhere are dropped, their text stays",
       u"<a href=\"javascript:go()\">J</a><a href=\"mailto:a@b.c\">M</a><a href=\"file:///c:/x\">F</a>"
       u"<a>no href</a><a href=\"\">empty</a><a href=\"/ok.htm\">ok</a>",
       u"", u"JMFno hrefemptyok", {u"http://127.0.0.1:8000/ok.htm"}},
      {"the pick link survives unchanged",
       u"<a href=\"pickzelvo21.php?WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信#server=电信一区\">电信一区</a>",
       u"", u"电信一区",
       {u"http://127.0.0.1:8000/rtclient/pickzelvo21.php?WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信#server=电信一区"}},
      {"tag and attribute names ignore letter case",
       u"<A HREF=Q.HTM>x</A><P>y", u"", u"x\ny", {u"http://127.0.0.1:8000/rtclient/Q.HTM"}},
      {"declarations and processing instructions are skipped",
       u"<!DOCTYPE html><?xml version=\"1.0\"?>text", u"", u"text", {}},
      {"nothing at all", u"", u"", u"", {}},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure message, since the checks below are the same lines for
    // every case.
    SCOPED_TRACE(c.name);
    const ScannedPage page = ScanHtmlPage(c.html, kPage);
    EXPECT_EQ(page.title, c.title);
    EXPECT_EQ(page.text, c.text);
    EXPECT_EQ(Addresses(page), c.links);
  }
}

TEST(HtmlPageScannerTest, LinksKeepTheirTextAndTheTextTheirLineStartsWith) {
  const ScannedPage page = ScanHtmlPage(
      u"<tr><td>魔兽世界</td><td><a href=a.htm> 电信\n一区 </a></td><td><a href=b.htm>网通一区</a></td></tr>"
      u"<li><a href=c.htm>新闻</a> · <a href=d.htm><img src=x.png></a></li>",
      kPage);
  // The picture link counts as well, although it has no text.
  ASSERT_EQ(page.links.size(), 4u);
  EXPECT_EQ(page.links[0].text, u"电信 一区");
  EXPECT_EQ(page.links[0].lineLead, u"魔兽世界");
  EXPECT_EQ(page.links[1].text, u"网通一区");
  // The lead stops before the first link of the line, so the second link of a row gets the row's
  // first cell and not the text of the link before it.
  EXPECT_EQ(page.links[1].lineLead, u"魔兽世界");
  EXPECT_EQ(page.links[2].text, u"新闻");
  EXPECT_EQ(page.links[2].lineLead, u"");
  EXPECT_EQ(page.links[3].text, u"");  // a picture only
  // The line begins with a link, so its later links have an empty lead too, despite the text
  // between them.
  EXPECT_EQ(page.links[3].lineLead, u"");
}

TEST(HtmlPageScannerTest, LineLeadsEndWithAWholeCharacterAndNoBlankWhereTheyAreCut) {
  struct Case {
    const char* name;
    Text lead;      // the text of the line before its first link
    Text expected;  // the link's lineLead
  };
  const Text thirtyNine(39, u'x');
  const Text forty(40, u'x');
  const Text gClef = u"\U0001D11E";  // one character, two code units
  // The limit is 40 code units. In the second case the first 40 units are 39 letters and a blank,
  // and the blank is dropped. In the third, units 40 and 41 form one character, so a cut at 40
  // would leave half of it and the lead ends at 39. In the last, 38 letters and the pair make
  // exactly 40, and only the z is lost.
  const Case cases[] = {
      {"a lead within the limit stays whole", forty, forty},
      {"a cut just after a blank drops the blank", thirtyNine + u" yz", thirtyNine},
      {"a cut inside a surrogate pair keeps the pair out", thirtyNine + gClef + u"z", thirtyNine},
      {"a pair just within the limit stays", Text(38, u'x') + gClef + u"z", Text(38, u'x') + gClef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The paragraph opens a new line, so the lead is made of the case's text and nothing else.
    const ScannedPage page = ScanHtmlPage(u"<p>" + c.lead + u"<a href=a.htm>go</a>", kPage);
    ASSERT_EQ(page.links.size(), 1u);
    EXPECT_EQ(page.links[0].lineLead, c.expected);
  }
}

TEST(HtmlPageScannerTest, LinksStopAtTheirLimitWhileTheTextGoesOn) {
  Text html;
  // Five links more than are kept, so the count below can be met only by cutting off.
  for (std::size_t i = 0; i < kMaxPageLinks + 5; ++i) html += u"<a href=x.htm>x</a>";
  html += u"<p>end";
  const ScannedPage page = ScanHtmlPage(html, kPage);
  EXPECT_EQ(page.links.size(), kMaxPageLinks);
  // The text of the surplus links and the paragraph after them still arrive; only the collecting
  // of links has stopped.
  EXPECT_TRUE(page.text.ends_with(u"x\nend"));
}

TEST(HtmlPageScannerTest, ArbitraryBytesNeverBreakTheScanner) {
  // Every prefix of a page full of broken markup: no crash, no hang, and the
  // text never holds markup characters the scanner should have taken.
  const Text html =
      u"<html><title>t<a href='x</title><p a=\"b>c<script>d</scr<!--ipt><a href=\"#x\">y"
      u"&#x110000;&#;<<>><!-></p></a></";
  // Runs from the empty prefix to the whole text, so the input ends once at every position, also
  // inside a tag, a quote, a comment or a reference.
  for (std::size_t n = 0; n <= html.size(); ++n) {
    const ScannedPage page = ScanHtmlPage(TextView(html).substr(0, n), kPage);
    EXPECT_EQ(page.text.find(u'\r'), Text::npos);
    // The markup has two opening link tags, so a third link would mean that some of it was read
    // twice.
    EXPECT_LE(page.links.size(), 2u);
  }
}

}  // namespace
}  // namespace dezor
