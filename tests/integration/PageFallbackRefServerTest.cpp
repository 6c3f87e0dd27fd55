// The page view without an HTML engine against the reference control
// server's real pages over real HTTP: what it shows of the client's pages, how
// it resolves and drops their links, a click on a game pick, and a page far
// over the read cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/pages/HtmlPageScanner.h"
#include "core/pages/PageFetch.h"
#include "core/session/Session.h"
#include "core/ui/PageFallbackModel.h"
#include "integration/DemoRefServer.h"
#include "platform/native/HttplibClient.h"
#include "refserver/Pages.h"
#include "refserver/RefServer.h"
#include "support/UiFakes.h"

namespace dezor {
namespace {

// Starts the server in a member initializer, since Page needs its port. Members are destroyed in
// reverse order, so the model goes first and the server last; the model's collaborators must also
// stay declared above it.
class PageFallbackRefServerTest : public ::testing::Test {
 protected:
  // Builds an absolute address on the control listener. The port is free-chosen for each server,
  // so expected links have to be built here as well instead of being written out.
  Text Page(const char* path) const {
    return u"http://127.0.0.1:" + Utf8ToText(std::to_string(server_->Ports().control)) +
           Utf8ToText(path);
  }
  // Loads the page and returns a reference to the model's own state, not a copy. After another
  // Show or a link click, a reference obtained earlier shows the newer page.
  const PageFallbackState& Show(const char* path) {
    model_.Navigate(Page(path));
    model_.Load();
    return model_.State();
  }
  bool Contains(const std::vector<Text>& texts, const Text& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::unique_ptr<refserver::RefServer> server_ = test::StartDemoRefServer();
  native::HttplibClient http_;
  test::RecordingShell shell_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
  PageFallbackModel model_{http_, shell_, localizer_};
};

// Checks a distinctive piece of each page, not the whole text. The line breaks inside the pieces
// matter: they show that separate blocks of the page end up on separate lines.
TEST_F(PageFallbackRefServerTest, TheClientsPagesShowTheirTitleAndText) {
  struct Case {
    const char* path;
    Text title;
    Text textPart;
  };
  const Case cases[] = {
      {"/zelvoclient21/maintop.htm", u"Dezor", u"Dezor 网游加速器 新线路上线：华东电信"},
      {"/zelvoclient21/news.htm", u"新闻", u"最新消息\n华北联通新增石家庄线路\n"},
      {"/zelvoclient21/app.htm", u"综合应用", u"综合应用：所有网络流量都经过加速线路。\n"},
      {"/rtclient/help.htm", u"使用教程", u"使用教程\n输入用户名和密码，点击“登录”。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PageFallbackState& s = Show(c.path);
    EXPECT_EQ(s.phase, PageFallbackPhase::Shown);
    EXPECT_EQ(s.title, c.title);
    EXPECT_NE(s.text.find(c.textPart), Text::npos) << TextToUtf8(s.text);
    EXPECT_EQ(s.text.find(u"font:"), Text::npos) << "style sheet shown as text";
    EXPECT_TRUE(s.status.empty());
  }
}

TEST_F(PageFallbackRefServerTest, LinksAreResolvedAgainstThePageAndOnlyWebPagesKept) {
  const PageFallbackState& s = Show("/rtclient/links.htm");
  ASSERT_EQ(s.phase, PageFallbackPhase::Shown);
  EXPECT_EQ(s.title, u"链接&测试");
  EXPECT_NE(s.text.find(u"文字：A<B > C 中文 © 2024"), Text::npos) << TextToUtf8(s.text);
  EXPECT_EQ(s.text.find(u"脚本里的链接"), Text::npos);
  // The whole list is compared, in page order, so a link that should have been dropped fails the
  // test as surely as a missing one. A bare query or fragment keeps the page's own path, and the
  // upper-case HTTPS scheme stays as written.
  const std::vector<Text> expected = {
      Page("/rtclient/help.htm"),
      Page("/rtclient/qa.htm"),
      Page("/zelvoclient21/news.htm"),
      Page("/sysadmin/gameapi/hotzelvo21.php"),
      Page("/rtclient/links.htm?page=2"),
      Page("/rtclient/links.htm#top"),
      u"http://www.dezor.example/buy.html",
      u"HTTPS://www.dezor.example/help?a=1&b=2",
      Page("/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信"
           "#server=电信一区"),
  };
  EXPECT_EQ(s.linkAddresses, expected);
  // A row joins the text before the link and the link's own text with a middle dot.
  EXPECT_EQ(s.linkRows.front(), u"相对： · 使用教程");
  EXPECT_EQ(s.linkRows.back(), u"选择： · 魔兽世界");
}

TEST_F(PageFallbackRefServerTest, TheChooserPagesListEveryPickAndAClickReportsItUnchanged) {
  const PageFallbackState& hot = Show("/sysadmin/gameapi/hotzelvo21.php");
  ASSERT_EQ(hot.phase, PageFallbackPhase::Shown);
  EXPECT_EQ(hot.title, u"热门游戏");
  EXPECT_EQ(hot.linkRows,
            (std::vector<Text>{u"魔兽世界 · 电信一区", u"魔兽世界 · 网通一区", u"英雄联盟 · 艾欧尼亚",
                               u"英雄联盟 · 黑色玫瑰", u"穿越火线 · 电信一区"}));

  const PageFallbackState& list = Show("/sysadmin/gameapi/gamelistzelvo21.php");
  // Ensures that the indexes used below exist.
  ASSERT_EQ(list.linkAddresses.size(), 9u);
  EXPECT_TRUE(Contains(list.linkAddresses,
                       Page("/sysadmin/gameapi/pickzelvo21.php?webgamejqid=7#route=cf#game=穿越火线"
                            "#area=海外线路#server=香港区")));

  // A copy is needed, because the click loads another page and replaces the list that this entry
  // came from.
  const Text pick = list.linkAddresses[1];
  // The address comes back with its fragment intact; that part carries the route, game, area and
  // server of the pick. The click also loads the page, as the state checked below shows without a
  // further Load.
  EXPECT_EQ(model_.LinkClick(1), pick);
  EXPECT_EQ(pick, Page("/sysadmin/gameapi/pickzelvo21.php?WebGameJqId=3#route=lol#game=英雄联盟"
                       "#area=华东电信#server=艾欧尼亚"));
  EXPECT_EQ(model_.State().phase, PageFallbackPhase::Shown);
  EXPECT_EQ(model_.State().title, u"已选择游戏");
}

// Hitting the cap is not a failure: the phase is still Shown, and the status line tells the user
// that only the beginning is there.
TEST_F(PageFallbackRefServerTest, APageOverTheCapIsCutThereAndShownFromItsBeginning) {
  const PageFallbackState& s = Show("/rtclient/large.htm");
  ASSERT_EQ(s.phase, PageFallbackPhase::Shown);
  EXPECT_EQ(s.title, u"大页面");
  EXPECT_EQ(s.status, u"页面太长，只显示了开头部分");
  EXPECT_TRUE(s.text.starts_with(u"line 1 row 1\nline 2 row 2\n"));
  // The rows of the first MiB (19 320 of them) are there, those after it not.
  EXPECT_NE(s.text.find(u"\nline 19000 row 19000\n"), Text::npos);
  // Row 20000 lies beyond the 19320 rows that fit, while row 19000 lies within them, so the pair
  // brackets the cut without depending on the exact row.
  EXPECT_EQ(s.text.find(u"\nline 20000 "), Text::npos);
  // Links have a limit of their own, reached here long before the text ends.
  EXPECT_EQ(s.linkRows.size(), kMaxPageLinks);
  EXPECT_EQ(s.linkAddresses.front(), Page("/rtclient/row-1.htm"));
  // Checked at compile time: if the page shrank or the cap grew too far, this test would no longer
  // exercise the cut.
  static_assert(refserver::kLargePageBytes >= 10 * kPageReadCapBytes);
}

// An HTTP error and an unreachable server end in the same phase. The first result is checked
// before the second Show, since both names refer to the same state.
TEST_F(PageFallbackRefServerTest, AMissingPageOrServerFailsWithTheShortText) {
  const PageFallbackState& missing = Show("/rtclient/nosuch.htm");
  EXPECT_EQ(missing.phase, PageFallbackPhase::Failed);
  EXPECT_FALSE(missing.status.empty());
  server_->Stop();
  const PageFallbackState& down = Show("/rtclient/help.htm");
  EXPECT_EQ(down.phase, PageFallbackPhase::Failed);
  // The failed page's address is kept, so the state still tells which page was asked for.
  EXPECT_EQ(down.address, Page("/rtclient/help.htm"));
}

}  // namespace
}  // namespace dezor
