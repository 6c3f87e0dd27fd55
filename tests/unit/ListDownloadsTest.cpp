/*
 * Runs the list downloads against scripted HTTP answers and checks the requests sent, the
 * catalogues left in the session and the results returned. After login the line list is fetched
 * first and then, if game mode is offered, the route lists, so answers are queued in that order. A
 * later refresh fetches the line list alone. The three differ on failure: the line list at login
 * leaves an empty catalogue, while the route lists and the refresh keep the catalogue that was
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/LineCatalogue.h"
#include "core/protocol/ListDownloads.h"
#include "platform/sim/ScriptedHttp.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::ScriptedHttp;
using Names = std::vector<Text>;

// Token and user name repeat the fixture's session values, so the two must change together. The
// doubled "&&" is part of the exact text compared.
constexpr char kQuery[] = "?viewstr=0a1b2c3d&&viewuser=alice";
constexpr char16_t kLines[] = u"[East]\r\nLine 1 = a, 10%, 1, 2\r\n[West]\r\nLine 2 = b, 5%, 0, 1\r\n";
// The first section has no entries but still has to appear among the route types.
constexpr char16_t kRoutes[] = u"[全部游戏]\r\n[wow]\r\n1 = 198.18.1.0|255.255.255.0\r\n";

// Answers that count as no list. The empty body belongs here too: a request that succeeds but
// brings no text is treated like a refused connection, a timeout or an error status.
const HttpResponse kFailures[] = {
    ScriptedHttp::Body(u""),
    ScriptedHttp::Failure(HttpOutcome::ConnectFailed),
    ScriptedHttp::Failure(HttpOutcome::Timeout),
    ScriptedHttp::ErrorStatus(404),
    ScriptedHttp::ErrorStatus(500),
};

std::string Url(const char* path) { return std::string("http://10.0.0.1:80") + path + kQuery; }

// GoogleTest builds a new fixture for each test, so session changes do not leak between tests.
// They do last from one loop pass to the next, which is why the looping tests set the catalogue or
// language again in each pass.
class ListDownloadsTest : public ::testing::Test {
 protected:
  ListDownloadsTest() {
    session_.ControlServerAddress = u"10.0.0.1:80";
    session_.FallbackServerAddress = u"10.0.0.2:7000";
    session_.UserName = u"alice";
    session_.ListViewToken = u"0a1b2c3d";
    session_.GameModeOffered = true;
  }

  ScriptedHttp http_;
  Session session_;
  ChineseConverter converter_;
  // Must stay below session_ and converter_: members are constructed in declaration order, and
  // this one is built from both.
  Localizer localizer_{session_, converter_};
  sim::VirtualEventLoop loop_;
};

TEST_F(ListDownloadsTest, EachListIsAskedForInTheSessionLanguage) {
  struct Case {
    int language;
    const char* lines;
    const char* routes;
    const char* refresh;
  };
  // Languages 0 and 1 share the paths without a suffix; 2 adds "_en" and 3 adds "_tw" before
  // ".php", for all three lists.
  const Case cases[] = {
      {0, "/sysadmin/useradmin/vpnlistzelvo21.php", "/sysadmin/gameapi/routelistzelvo21.php",
       "/sysadmin/useradmin/flushvpnlistzelvo21.php"},
      {1, "/sysadmin/useradmin/vpnlistzelvo21.php", "/sysadmin/gameapi/routelistzelvo21.php",
       "/sysadmin/useradmin/flushvpnlistzelvo21.php"},
      {2, "/sysadmin/useradmin/vpnlistzelvo21_en.php", "/sysadmin/gameapi/routelistzelvo21_en.php",
       "/sysadmin/useradmin/flushvpnlistzelvo21_en.php"},
      {3, "/sysadmin/useradmin/vpnlistzelvo21_tw.php", "/sysadmin/gameapi/routelistzelvo21_tw.php",
       "/sysadmin/useradmin/flushvpnlistzelvo21_tw.php"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // A client of its own for each language, so that the recorded URLs are those of this pass
    // alone.
    ScriptedHttp http;
    session_.UiLanguage = c.language;
    http.Enqueue(ScriptedHttp::Body(kLines));
    http.Enqueue(ScriptedHttp::Body(kRoutes));
    http.Enqueue(ScriptedHttp::Body(kLines));

    DownloadListsAfterLogin(http, session_);
    RefreshLineList(http, session_, loop_, localizer_);

    EXPECT_EQ(http.RequestedUrls(),
              (std::vector<std::string>{Url(c.lines), Url(c.routes), Url(c.refresh)}));
    for (const HttpRequest& request : http.Requests()) {
      EXPECT_EQ(request.method, HttpMethod::Get);
      EXPECT_EQ(request.userAgent, "iisuser_class");
      EXPECT_EQ(request.readTimeoutMs, 30000u);
    }
  }
}

TEST_F(ListDownloadsTest, QueryCarriesTheCurrentTokenAndUserName) {
  session_.ControlServerAddress = u"10.0.0.2:7000";  // after a fallback retry
  session_.UserName = u"张三";
  session_.ListViewToken = u"ffffffff";
  // Only the recorded request matters here, so no answer is queued and the return value is
  // ignored.
  DownloadLineCatalogue(http_, session_);
  // The name goes out as percent-encoded UTF-8, three bytes per character: 张 becomes %E5%BC%A0 and
  // 三 becomes %E4%B8%89.
  EXPECT_EQ(http_.RequestedUrls(),
            std::vector<std::string>{"http://10.0.0.2:7000/sysadmin/useradmin/vpnlistzelvo21.php"
                                     "?viewstr=ffffffff&&viewuser=%E5%BC%A0%E4%B8%89"});
}

TEST_F(ListDownloadsTest, UserNameCannotAddQueryFields) {
  session_.ControlServerAddress = u"10.0.0.2:7000";
  // Unescaped, the "&" would start a second viewstr field and the "#" would cut off the rest as a
  // fragment. Escaped, they become %26 and %23, "=" becomes %3D and the space a plus sign, so it
  // all stays one value.
  session_.UserName = u"a&viewstr=0#b c";
  session_.ListViewToken = u"ffffffff";
  DownloadLineCatalogue(http_, session_);
  EXPECT_EQ(http_.RequestedUrls(),
            std::vector<std::string>{"http://10.0.0.2:7000/sysadmin/useradmin/vpnlistzelvo21.php"
                                     "?viewstr=ffffffff&&viewuser=a%26viewstr%3D0%23b+c"});
}

TEST_F(ListDownloadsTest, LineListReplacesTheCatalogueAsAWhole) {
  session_.LineCatalogue = ParseCatalogue(u"[Old]\r\nLine 0 = z, 1%, 1, 1\r\n");
  // A second owner of the old document. The download has to point the session at a new document
  // instead of editing this one, or the reader would see its areas change.
  const std::shared_ptr<const IniDocument> heldByReader = session_.LineCatalogue;
  http_.Enqueue(ScriptedHttp::Body(kLines));

  EXPECT_TRUE(DownloadLineCatalogue(http_, session_));

  EXPECT_EQ(AreaNames(session_.LineCatalogue.get()), (Names{u"East", u"West"}));
  EXPECT_EQ(LineValue(session_.LineCatalogue.get(), u"East", u"Line 1"), u"a, 10%, 1, 2");
  // A reader of the previous catalogue keeps it intact.
  EXPECT_EQ(AreaNames(heldByReader.get()), Names{u"Old"});
}

TEST_F(ListDownloadsTest, EmptyOrFailedLineListGivesAnEmptyCatalogue) {
  for (const HttpResponse& answer : kFailures) {
    // One number that tells the failures apart in the output: the status fills the last three
    // digits, so 404 and 500 differ even with the same outcome.
    SCOPED_TRACE(static_cast<int>(answer.outcome) * 1000 + answer.status);
    ScriptedHttp http;
    // Filled again before each answer, so that an empty result can only come from this download.
    session_.LineCatalogue = ParseCatalogue(kLines);
    http.Enqueue(answer);

    EXPECT_FALSE(DownloadLineCatalogue(http, session_));

    // The failure leaves an empty document, not a null pointer.
    ASSERT_NE(session_.LineCatalogue, nullptr);
    EXPECT_TRUE(AreaNames(session_.LineCatalogue.get()).empty());
  }
}

TEST_F(ListDownloadsTest, RouteListsAreLoadedWhenOffered) {
  // This section must be gone afterwards: the new route lists replace the old ones and are not
  // merged into them.
  session_.RouteCatalogue = ParseCatalogue(u"[stale]\r\n1 = 10.0.0.0|255.0.0.0\r\n");
  http_.Enqueue(ScriptedHttp::Body(kLines));
  http_.Enqueue(ScriptedHttp::Body(kRoutes));

  const LoginListsResult result = DownloadListsAfterLogin(http_, session_);

  EXPECT_TRUE(result.lineListReceived);
  EXPECT_TRUE(result.routes.requested);
  EXPECT_TRUE(result.routes.received);
  EXPECT_TRUE(result.routes.selectFirstRouteType);
  // Stops the test if there is no value, since the next line dereferences the optional.
  ASSERT_TRUE(result.routes.routeTypeItems.has_value());
  EXPECT_EQ(*result.routes.routeTypeItems, (Names{u"全部游戏", u"wow"}));
  ASSERT_NE(session_.RouteCatalogue, nullptr);
  EXPECT_EQ(session_.RouteCatalogue->SectionNames(), (Names{u"全部游戏", u"wow"}));
  EXPECT_EQ(session_.RouteCatalogue->Value(u"wow", u"1"), u"198.18.1.0|255.255.255.0");
}

TEST_F(ListDownloadsTest, EmptyOrFailedRouteListsKeepTheItemsAndSelectTheFirst) {
  for (const HttpResponse& answer : kFailures) {
    SCOPED_TRACE(static_cast<int>(answer.outcome) * 1000 + answer.status);
    ScriptedHttp http;
    const auto earlier = ParseCatalogue(kRoutes);
    // Kept as a pointer because the new and old texts could look alike; comparing pointers below
    // proves that the document itself was left in place.
    session_.RouteCatalogue = earlier;
    http.Enqueue(ScriptedHttp::Body(kLines));
    http.Enqueue(answer);

    const LoginListsResult result = DownloadListsAfterLogin(http, session_);

    // The line list still counts: the login goes on.
    EXPECT_TRUE(result.lineListReceived);
    EXPECT_EQ(AreaNames(session_.LineCatalogue.get()), (Names{u"East", u"West"}));
    EXPECT_TRUE(result.routes.requested);
    EXPECT_FALSE(result.routes.received);
    EXPECT_TRUE(result.routes.selectFirstRouteType);
    // No value means the items on show stay as they are, which an empty list could not express.
    // The first one is still to be selected.
    EXPECT_FALSE(result.routes.routeTypeItems.has_value());
    EXPECT_EQ(session_.RouteCatalogue, earlier);
  }
}

TEST_F(ListDownloadsTest, NoRouteRequestAndNoRouteCatalogueUnlessOffered) {
  ScriptedHttp http;
  session_.GameModeOffered = false;
  session_.RouteCatalogue = ParseCatalogue(kRoutes);
  http.Enqueue(ScriptedHttp::Body(kLines));
  // Queued although it should stay unused: a route request made by mistake would get a good
  // answer, and would show up in the URLs and the catalogue.
  http.Enqueue(ScriptedHttp::Body(kRoutes));

  const LoginListsResult result = DownloadListsAfterLogin(http, session_);

  EXPECT_EQ(http.RequestedUrls(), std::vector<std::string>{Url(kLineListPath)});
  EXPECT_FALSE(result.routes.requested);
  EXPECT_FALSE(result.routes.selectFirstRouteType);
  EXPECT_FALSE(result.routes.routeTypeItems.has_value());
  // Not offered differs from failed: here the earlier route catalogue is dropped, where a failed
  // download keeps it.
  EXPECT_EQ(session_.RouteCatalogue, nullptr);
}

TEST_F(ListDownloadsTest, RefreshReplacesOnlyTheLineCatalogue) {
  session_.LineCatalogue = ParseCatalogue(u"[Old]\r\nLine 0 = z, 1%, 1, 1\r\n");
  const auto routes = ParseCatalogue(kRoutes);
  session_.RouteCatalogue = routes;
  http_.Enqueue(ScriptedHttp::Body(u"[North]\r\nLine 3 = c, 7%, 1, 1\r\n"));

  const LineListRefreshResult result = RefreshLineList(http_, session_, loop_, localizer_);

  EXPECT_TRUE(result.replaced);
  EXPECT_TRUE(result.message.empty());
  EXPECT_EQ(AreaNames(session_.LineCatalogue.get()), Names{u"North"});
  EXPECT_EQ(session_.RouteCatalogue, routes);
  EXPECT_EQ(http_.Requests().size(), 1u);
}

TEST_F(ListDownloadsTest, RefreshWithoutAListShowsTheMessageAndChangesNothing) {
  // In the order of the languages array below, as the same index is used for both.
  const Text messages[] = {
      u"无法更新服务器列表，请稍后再试",
      u"Unable to update the server list, please try again later",
      u"無法更新服務器列表，請稍後再試",
  };
  const int languages[] = {1, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    session_.UiLanguage = languages[i];
    for (const HttpResponse& answer : kFailures) {
      SCOPED_TRACE(static_cast<int>(answer.outcome) * 1000 + answer.status);
      ScriptedHttp http;
      const auto old = ParseCatalogue(kLines);
      session_.LineCatalogue = old;
      http.Enqueue(answer);

      const LineListRefreshResult result = RefreshLineList(http, session_, loop_, localizer_);

      EXPECT_FALSE(result.replaced);
      EXPECT_EQ(result.message, messages[i]);
      // The same document, not an equal copy: a failed refresh must not touch the pointer, unlike
      // a failed download at login.
      EXPECT_EQ(session_.LineCatalogue, old);
    }
  }
}

TEST_F(ListDownloadsTest, RefreshLetsPendingEventsRunBeforeTheCatalogueIsReplaced) {
  const auto old = ParseCatalogue(kLines);
  session_.LineCatalogue = old;
  // Starts out null, so the check at the end also fails if the event never runs.
  std::shared_ptr<const IniDocument> seenByEvent;
  // An event already pending when the command starts runs in the refresh's pump.
  http_.Enqueue(ScriptedHttp::Body(u"[North]\r\n"));
  loop_.PostToMainThread([&] { seenByEvent = session_.LineCatalogue; });

  RefreshLineList(http_, session_, loop_, localizer_);

  // Had the catalogue been replaced before the pump, the event would have seen North here.
  EXPECT_EQ(seenByEvent, old);
  // A section header without any lines is still a list, so it replaces the catalogue.
  EXPECT_EQ(AreaNames(session_.LineCatalogue.get()), Names{u"North"});
}

}  // namespace
}  // namespace dezor
