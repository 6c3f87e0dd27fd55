// The line and route list downloads after a login, and the line list refresh,
// against the reference control server over real HTTP.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/GameRoutes.h"
#include "core/lines/LineCatalogue.h"
#include "core/netconfig/GameRouteList.h"
#include "core/protocol/ListDownloads.h"
#include "core/protocol/LoginExchange.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/settings/SettingsStore.h"
#include "integration/DemoRefServer.h"
#include "platform/native/HttplibClient.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/VirtualEventLoop.h"
#include "refserver/RefServer.h"

namespace dezor {
namespace {

using refserver::FaultKind;
using refserver::FaultRule;
using refserver::RefServer;
using refserver::RequestRecord;
using Names = std::vector<Text>;

// The demo lists as each language variant names them.
struct LanguageCase {
  // The value stored in Session::UiLanguage; it runs from 1 to 3, one above the index taken by
  // Languages.
  int language;
  const char* suffix;  // of the endpoint file names
  Names areas;
  Names eastLines;
  Names routeTypes;
};

// Returns a row of a table built once, by an index from 0 to 2 that is not checked. The tests rely
// on positions within a row: areas[0] holds the four eastLines, and areas[4] is the area without
// lines.
const LanguageCase& Languages(std::size_t i) {
  static const LanguageCase cases[] = {
      {1, "",
       {u"华东电信", u"华北联通", u"海外线路", u"测试线路", u"空区域"},
       {u"上海电信01", u"上海电信02", u"杭州电信01", u"南京电信01"},
       {u"全部游戏", u"wow", u"lol", u"cf", u"dnf", u"big", u"nomask"}},
      {2, "_en",
       {u"East China Telecom", u"North China Unicom", u"Overseas", u"Test lines", u"Empty area"},
       {u"Shanghai Telecom 01", u"Shanghai Telecom 02", u"Hangzhou Telecom 01",
        u"Nanjing Telecom 01"},
       {u"global", u"wow", u"lol", u"cf", u"dnf", u"big", u"nomask"}},
      {3, "_tw",
       {u"華東電信", u"華北聯通", u"海外線路", u"測試線路", u"空區域"},
       {u"上海電信01", u"上海電信02", u"杭州電信01", u"南京電信01"},
       {u"全部遊戲", u"wow", u"lol", u"cf", u"dnf", u"big", u"nomask"}},
  };
  return cases[i];
}

// Logs in through the real discovery and usercheck exchanges, so the lists are fetched with the
// session values that the server itself handed out or accepts.
class ListDownloadsExchangeTest : public ::testing::Test {
 protected:
  // The profile must point at the running server before LogIn, because discovery takes its hosts
  // and ports from there.
  void SetUp() override {
    server_ = test::StartDemoRefServer();
    test::PointProfileAt(profile_, *server_);
  }
  void TearDown() override { server_->Stop(); }

  // Discovery and usercheck as the login button runs them, then the request log
  // starts afresh so that it shows the list requests only.
  void LogIn(int language, TextView user, TextView password) {
    // Drops the catalogues and the token of an earlier login, so each language or step starts
    // without lists.
    session_ = Session();
    session_.UiLanguage = language;
    const LoginForm form{Text(user), Text(password)};
    // The profile names only the primary and fallback listeners. The control server that later
    // serves the lists is therefore learned during these exchanges, and discovery has to come
    // before the usercheck.
    SetCredentialDigests(session_, profile_, form);
    ASSERT_TRUE(RunDiscovery(http_, session_, profile_, localizer_).answered);
    ASSERT_EQ(SendUsercheck(http_, session_, localizer_, store_, form).status,
              UsercheckStatus::Accepted);
    server_->Log().Clear();
  }

  void AddFault(const std::string& path, FaultKind kind) {
    FaultRule rule;
    rule.path = path;
    rule.kind = kind;
    server_->Faults().Add(rule);
  }

  std::unique_ptr<RefServer> server_;
  ServiceProfile profile_;
  native::HttplibClient http_;
  Session session_;
  ChineseConverter converter_;
  Localizer localizer_{session_, converter_};
  sim::SimRegistry registry_;
  sim::SimDataProtection protection_{"alice"};
  SettingsStore store_{registry_, protection_};
  sim::VirtualEventLoop loop_;
};

// Follows the lists from download through decoding to what the lookups return, once for each
// language variant.
TEST_F(ListDownloadsExchangeTest, ListsOfEachLanguageDecodeToTheDemoAreasAndRoutes) {
  for (std::size_t i = 0; i < 3; ++i) {
    const LanguageCase& c = Languages(i);
    SCOPED_TRACE(c.language);
    // The blanks around the user name are deliberate: the login must be accepted and the lists
    // must arrive in spite of them.
    LogIn(c.language, u" demo ", u"demo123");

    const LoginListsResult result = DownloadListsAfterLogin(http_, session_);

    EXPECT_TRUE(result.lineListReceived);
    const IniDocument* lines = session_.LineCatalogue.get();
    EXPECT_EQ(AreaNames(lines), c.areas);
    EXPECT_EQ(LineNames(lines, c.areas[0]), c.eastLines);
    // An area that exists but has no lines gives an empty list, while its name still appears among
    // the areas.
    EXPECT_TRUE(LineNames(lines, c.areas[4]).empty());
    const LineListing east = ListAreaLines(lines, c.areas[0], localizer_);
    // Stops the test before rows[3] is read if rows are missing.
    ASSERT_EQ(east.rows.size(), 4u);
    EXPECT_EQ(east.rows[0].ip, u"127.0.0.11");  // the address decodes
    EXPECT_EQ(east.rows[0].onlinerate, u"35%");
    EXPECT_EQ(east.rows[3].ip, u"127.0.0.14");

    ASSERT_TRUE(result.routes.received);
    ASSERT_TRUE(result.routes.routeTypeItems.has_value());
    EXPECT_EQ(*result.routes.routeTypeItems, c.routeTypes);
    EXPECT_TRUE(result.routes.selectFirstRouteType);
    Tmyrouters routes;
    // The return value is the number of routes written to the out parameter: three for wow, so
    // routes[2] is the last one.
    EXPECT_EQ(BuildGameRoutes(session_.RouteCatalogue.get(), u"wow", u"10.8.0.5", routes), 3u);
    EXPECT_EQ(routes[2].destionation, u"198.18.3.128");
    EXPECT_EQ(routes[2].mask, u"255.255.255.128");
  }
}

// Pins the exact requests: the line list, then the routes, then the refresh. Only the file name
// suffix changes with the language; token, user and user agent stay the same.
TEST_F(ListDownloadsExchangeTest, RequestLogShowsTheListQueriesAndTheUserAgent) {
  for (std::size_t i = 0; i < 3; ++i) {
    const LanguageCase& c = Languages(i);
    SCOPED_TRACE(c.language);
    LogIn(c.language, u"demo", u"demo123");

    DownloadListsAfterLogin(http_, session_);
    EXPECT_TRUE(RefreshLineList(http_, session_, loop_, localizer_).replaced);

    const std::vector<RequestRecord> records = server_->Log().Records();
    ASSERT_EQ(records.size(), 3u);
    const std::string paths[] = {
        std::string("/sysadmin/useradmin/vpnlistzelvo21") + c.suffix + ".php",
        std::string("/sysadmin/gameapi/routelistzelvo21") + c.suffix + ".php",
        std::string("/sysadmin/useradmin/flushvpnlistzelvo21") + c.suffix + ".php",
    };
    for (std::size_t r = 0; r < records.size(); ++r) {
      SCOPED_TRACE(records[r].path);
      EXPECT_EQ(records[r].method, "GET");
      EXPECT_EQ(records[r].path, paths[r]);
      // Compared as the raw string, so the doubled ampersand is part of what the client must send.
      EXPECT_EQ(records[r].query, "viewstr=3bbed32f&&viewuser=demo");
      EXPECT_EQ(records[r].userAgent, "iisuser_class");
      EXPECT_EQ(records[r].listener, "control");
      EXPECT_EQ(records[r].status, 200);
    }
  }
}

// Covers two kinds of trouble: a refusal during the first download, where no older list exists,
// and a failed refresh, where the older list must survive.
TEST_F(ListDownloadsExchangeTest, RefusedOrFailedDownloadsLeaveTheLoginUsable) {
  LogIn(1, u"demo", u"demo123");
  // The server sends the lists only to the right token: an empty answer.
  session_.ListViewToken = u"00000000";
  const LoginListsResult refused = DownloadListsAfterLogin(http_, session_);
  EXPECT_FALSE(refused.lineListReceived);
  // The two catalogues end differently after a refusal: the line catalogue exists but is empty,
  // while the route catalogue stays null. Code that reads the routes has to allow for null.
  ASSERT_NE(session_.LineCatalogue, nullptr);
  EXPECT_TRUE(AreaNames(session_.LineCatalogue.get()).empty());
  // Requested and received are separate facts: the route list was asked for even though the line
  // list had just been refused.
  EXPECT_TRUE(refused.routes.requested);
  EXPECT_FALSE(refused.routes.received);
  EXPECT_TRUE(refused.routes.selectFirstRouteType);
  EXPECT_EQ(session_.RouteCatalogue, nullptr);

  // A refresh whose answer is cut off keeps the catalogue it had.
  LogIn(2, u"demo", u"demo123");
  DownloadListsAfterLogin(http_, session_);
  // Keeps a second handle on the catalogue. Comparing handles later shows that the very same
  // object is still in place, not merely one with equal content.
  const auto before = session_.LineCatalogue;
  for (FaultKind kind : {FaultKind::Drop, FaultKind::Empty, FaultKind::Http500}) {
    SCOPED_TRACE(refserver::FaultKindName(kind));
    // Removes the rule of the previous round, so that each kind of fault is tested alone.
    server_->Faults().Clear();
    // The session uses language 2, so the refresh asks for the _en file; a rule for the plain name
    // would not match it.
    AddFault("/sysadmin/useradmin/flushvpnlistzelvo21_en.php", kind);
    const LineListRefreshResult result = RefreshLineList(http_, session_, loop_, localizer_);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(result.message, u"Unable to update the server list, please try again later");
    EXPECT_EQ(session_.LineCatalogue, before);
  }
}

}  // namespace
}  // namespace dezor
