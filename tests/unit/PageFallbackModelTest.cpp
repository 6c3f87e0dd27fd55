// The page view without an HTML engine, on scripted HTTP answers: what it
// asks the server, what it shows in each phase, and what a click on a link
// does. The same view against the reference server's real pages is in
// tests/integration/PageFallbackRefServerTest.cpp.
#include <gtest/gtest.h>

#include "core/pages/PageFetch.h"
#include "core/ui/PageFallbackModel.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;

// Narrow strings, since the scripted HTTP side compares request addresses in that form; the view
// itself takes and reports wide Text. Neither address has a fragment, because a fragment is never
// sent.
constexpr char kHot[] = "http://ctl.test:8080/sysadmin/gameapi/hotzelvo21.php";
constexpr char kPick[] = "http://ctl.test:8080/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=1";
// The address of kPick with the fragment that carries the choice of route, game, area and server.
// This full form is what a click has to report, while the request for it goes out as kPick.
const Text kPickLink =
    u"http://ctl.test:8080/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=1#route=wow#game=魔兽世界"
    u"#area=华东电信#server=电信一区";

// Three links that must resolve differently. The pick link is relative to the page's own folder,
// the help link starts at the host's root, and the javascript link has no address to fetch, so its
// text stays on the page but it gets no link row.
constexpr char16_t kHotPage[] =
    u"<title>热门游戏</title><table><tr><td>魔兽世界</td>"
    u"<td><a href=\"pickzelvo21.php?WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信#server=电信一区\">电信一区</a></td>"
    u"<td><a href=\"javascript:pick(2)\">网通一区</a></td></tr>"
    u"<tr><td><a href=\"/rtclient/help.htm\">帮助</a></td></tr></table>";

class PageFallbackModelTest : public ::testing::Test {
 protected:
  test::UiTestBench b;
  PageFallbackModel model{b.http, b.shell, b.localizer};
};

// Opening a page takes two steps: Navigate only stores the address and sets the loading text, and
// Load sends the request. The empty request list before Load pins that split.
TEST_F(PageFallbackModelTest, NavigateWaitsForLoadWhichReadsAndShowsThePage) {
  b.http.AnswerUrl(kHot, ScriptedHttp::Body(kHotPage));
  model.Navigate(Utf8ToText(kHot) + u"#ignored");
  EXPECT_EQ(model.State().phase, PageFallbackPhase::Loading);
  EXPECT_EQ(model.State().status, u"正在打开页面……");
  EXPECT_TRUE(b.http.Requests().empty());
  const std::uint32_t asked = model.State().revision;

  model.Load();
  const PageFallbackState& s = model.State();
  EXPECT_EQ(s.phase, PageFallbackPhase::Shown);
  EXPECT_GT(s.revision, asked);
  EXPECT_EQ(s.title, u"热门游戏");
  // Cells of a table row are joined by a space and rows by a line break. A link row puts the text
  // before the link in front of its label, and the help link, with nothing before it, stands
  // alone.
  EXPECT_EQ(s.text, u"魔兽世界 电信一区 网通一区\n帮助");
  EXPECT_EQ(s.linkRows, (std::vector<Text>{u"魔兽世界 · 电信一区", u"帮助"}));
  EXPECT_EQ(s.linkAddresses,
            (std::vector<Text>{kPickLink, u"http://ctl.test:8080/rtclient/help.htm"}));
  EXPECT_TRUE(s.status.empty());

  // The fragment stays with the client; the page is read with a cap and cut there.
  ASSERT_EQ(b.http.Requests().size(), 1u);
  const HttpRequest& request = b.http.Requests()[0];
  EXPECT_EQ(request.url, kHot);
  EXPECT_EQ(request.maxBodyBytes, kPageReadCapBytes);
  EXPECT_TRUE(request.cutAtMaxBody);
  EXPECT_EQ(request.readTimeoutMs, kPageReadTimeoutMs);

  model.Load();  // nothing waits
  EXPECT_EQ(b.http.Requests().size(), 1u);
}

TEST_F(PageFallbackModelTest, AClickOnALinkShowsItsPageAndGivesItsAddressToReport) {
  b.http.AnswerUrl(kHot, ScriptedHttp::Body(kHotPage));
  b.http.AnswerUrl(kPick, ScriptedHttp::Body(u"<title>已选择游戏</title>已选择"));
  model.Navigate(Utf8ToText(kHot));
  model.Load();

  // A click navigates and loads in one call, so no Load follows here. The state keeps the address
  // with its fragment, although the request list below shows it cut off.
  EXPECT_EQ(model.LinkClick(0), kPickLink);
  EXPECT_EQ(model.State().phase, PageFallbackPhase::Shown);
  EXPECT_EQ(model.State().address, kPickLink);
  EXPECT_EQ(model.State().title, u"已选择游戏");
  EXPECT_EQ(b.http.RequestedUrls(), (std::vector<std::string>{kHot, kPick}));

  EXPECT_EQ(model.LinkClick(5), std::nullopt);  // no such row
  EXPECT_EQ(model.State().address, kPickLink);
}

// No answer is scripted for kPick, so its fetch fails. The address is returned all the same: the
// result says which link was clicked, and only the phase tells whether its page opened.
TEST_F(PageFallbackModelTest, AClickOnALinkWhosePageFailsStillReportsIt) {
  b.http.AnswerUrl(kHot, ScriptedHttp::Body(kHotPage));
  model.Navigate(Utf8ToText(kHot));
  model.Load();
  EXPECT_EQ(model.LinkClick(0), kPickLink);  // the pick page does not answer
  EXPECT_EQ(model.State().phase, PageFallbackPhase::Failed);
  EXPECT_EQ(model.State().address, kPickLink);
}

TEST_F(PageFallbackModelTest, FailuresShowAShortTextAndKeepTheLinkToTheBrowser) {
  struct Case {
    const char* name;
    Text address;
    HttpResponse answer;
    // Also decides the browser check below: an http address whose fetch failed may still be opened
    // there, but an address refused before any request must not reach the shell either.
    bool requested;
  };
  const Case cases[] = {
      {"refused", Utf8ToText(kHot), ScriptedHttp::Failure(HttpOutcome::ConnectFailed), true},
      {"time-out", Utf8ToText(kHot), ScriptedHttp::Failure(HttpOutcome::Timeout), true},
      {"not found", Utf8ToText(kHot), ScriptedHttp::ErrorStatus(404), true},
      {"not a web page", u"file:///C:/Windows/notepad.exe", ScriptedHttp::Body(u"x"), false},
      {"a quote in the address", u"http://ctl.test/\" -x", ScriptedHttp::Body(u"x"), false},
      {"nothing", u"", ScriptedHttp::Body(u"x"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench bench;
    PageFallbackModel view(bench.http, bench.shell, bench.localizer);
    // The refused addresses get a good answer too, so a request sent for one by mistake would not
    // pass unnoticed as a failed fetch.
    bench.http.Enqueue(c.answer);
    view.Navigate(c.address);
    view.Load();
    EXPECT_EQ(view.State().phase, PageFallbackPhase::Failed);
    EXPECT_EQ(view.State().status, u"页面打不开，可以点击下面的地址在浏览器中打开");
    EXPECT_EQ(view.State().address, c.address);
    EXPECT_TRUE(view.State().linkRows.empty());
    EXPECT_EQ(bench.http.Requests().size(), c.requested ? 1u : 0u);
    view.OpenInBrowserClick();
    EXPECT_EQ(bench.shell.opened.size(), c.requested ? 1u : 0u);
  }
}

TEST_F(PageFallbackModelTest, ALongPageIsCutAndSaysSo) {
  // The loop counts UTF-16 units, and the mostly ASCII text takes at least as many bytes, so the
  // body is over the cap by 100 or more. A cut page counts as shown, with a status beside it, and
  // the links before the cut still work.
  Text longPage = u"<title>长</title>";
  while (longPage.size() < kPageReadCapBytes + 100) longPage += u"<p>row <a href=r.htm>r</a>";
  b.http.AnswerUrl(kHot, ScriptedHttp::Body(longPage));
  model.Navigate(Utf8ToText(kHot));
  model.Load();
  EXPECT_EQ(model.State().phase, PageFallbackPhase::Shown);
  EXPECT_EQ(model.State().title, u"长");
  EXPECT_EQ(model.State().status, u"页面太长，只显示了开头部分");
  EXPECT_FALSE(model.State().linkRows.empty());
}

TEST_F(PageFallbackModelTest, TextsFollowTheLanguage) {
  struct Case {
    int language;
    Text loading;
  };
  const Case cases[] = {{1, u"正在打开页面……"}, {2, u"Opening the page..."}, {3, u"正在打開頁面……"}};
  // One model serves all three languages, so the language must be looked up again at each Navigate
  // and not kept from construction.
  for (const Case& c : cases) {
    b.session.UiLanguage = c.language;
    model.Navigate(Utf8ToText(kHot));
    EXPECT_EQ(model.State().status, c.loading) << c.language;
  }
}

// Covers a page that opened well; the addresses that must not reach the browser are in the table
// of failures above.
TEST_F(PageFallbackModelTest, ThePagesOwnLinkOpensOnlyWebPagesInTheBrowser) {
  b.http.AnswerUrl(kHot, ScriptedHttp::Body(kHotPage));
  model.Navigate(Utf8ToText(kHot));
  model.Load();
  model.OpenInBrowserClick();
  EXPECT_EQ(b.shell.opened, std::vector<Text>{Utf8ToText(kHot)});
}

}  // namespace
}  // namespace dezor
