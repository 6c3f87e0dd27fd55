// Discovery and login through WinHTTP against the reference control server,
// which `./dev test` starts natively before the Wine runs and announces in
// DEZOR_REFSERVER_PORTS ("primary,fallback"). The GBK answers are decoded
// through the ANSI code page of the Chinese Windows that Wine plays.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/LineCatalogue.h"
#include "core/protocol/ListDownloads.h"
#include "core/protocol/LoginExchange.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsStore.h"
#include "platform/sim/SimDataProtection.h"
#include "platform/sim/SimRegistry.h"
#include "platform/win32/WinHttpClient.h"
#include "support/RequiredEnvironment.h"
#include "win/RefServerPorts.h"

namespace dezor {
namespace {

using test::RefServerPorts;

// Fixture for the exchanges in the order a login needs them: discovery, the user check, then the
// list downloads. session_ links them: discovery writes the server addresses into it, the check
// adds the account state, and the downloads get nothing but the HTTP client and this session. Only
// the HTTP traffic is real; the settings store sits on a simulated registry and simulated
// protection.
class RefServerExchangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto ports = RefServerPorts();
    // Has to come before the ports are dereferenced. A malformed variable ends up here as well as
    // an unset one: "8080" has no comma and "8080,0" has a zero port, and both give no ports.
    DEZOR_REQUIRE_ENVIRONMENT(ports.has_value(),
                              "DEZOR_REFSERVER_PORTS is not set: run through ./dev test");
    profile_.PrimaryDiscoveryHost = u"127.0.0.1";
    profile_.PrimaryDiscoveryPort = ports->primary;
    profile_.FallbackDiscoveryHost = u"127.0.0.1";
    profile_.FallbackDiscoveryPort = ports->fallback;
  }

  UsercheckResult Login(int uiLanguage, TextView user, TextView password) {
    // Clears what an earlier login of the same test left behind. The language and the digests are
    // written into the session, so they must be set after this reset.
    session_ = Session();
    session_.UiLanguage = uiLanguage;
    const LoginForm form{Text(user), Text(password)};
    SetCredentialDigests(session_, profile_, form);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
    // discovery the check is still sent, but the test is already marked as failed.
    EXPECT_TRUE(RunDiscovery(http_, session_, profile_, localizer_).answered);
    return SendUsercheck(http_, session_, localizer_, store_, form);
  }

  ServiceProfile profile_;
  win32::WinHttpClient http_;
  Session session_;
  ChineseConverter converter_;
  // Members are built in declaration order, so session_ and converter_ must stay above this one,
  // and registry_ and protection_ above store_.
  Localizer localizer_{session_, converter_};
  sim::SimRegistry registry_;
  sim::SimDataProtection protection_{"alice"};
  SettingsStore store_{registry_, protection_};
};

TEST_F(RefServerExchangesTest, DiscoveryAnnouncesTheControlServer) {
  ASSERT_TRUE(RunDiscovery(http_, session_, profile_, localizer_).answered);
  EXPECT_TRUE(session_.GameModeOffered);
  EXPECT_EQ(session_.FallbackServerAddress,
            HostAndPort(u"127.0.0.1", profile_.FallbackDiscoveryPort));
  // rfind with position 0 can match only at the start, so this is a prefix test. The port is left
  // open.
  EXPECT_EQ(session_.ControlServerAddress.rfind(u"127.0.0.1:", 0), 0u);
  EXPECT_NE(session_.ControlServerAddress, session_.FallbackServerAddress);
}

TEST_F(RefServerExchangesTest, AccountStatesInEachLanguage) {
  // The expected Chinese texts depend on this code page, so a wrong prefix stops the test here
  // instead of failing row by row.
  ASSERT_EQ(GetACP(), 936u) << "the Wine prefix should run with the Chinese ANSI code page";
  struct Case {
    int language;
    const char16_t* user;
    const char16_t* password;
    UsercheckStatus status;
    Text startOfTextOrMessage;
  };
  // Language 3 expects the same simplified text as language 1 for the account, although its lists
  // below come in traditional characters.
  const Case cases[] = {
      {1, u"demo", u"demo123", UsercheckStatus::Accepted, u"有效期至"},
      {2, u"demo", u"demo123", UsercheckStatus::Accepted, u"Valid until "},
      {3, u"demo", u"demo123", UsercheckStatus::Accepted, u"有效期至"},
      {1, u"demo", u"wrong", UsercheckStatus::WrongCredentials, u"用户名或密码错误"},
      {1, u"expired", u"expired123", UsercheckStatus::Expired,
       u"此帐户已过期，请及时充值后才能使用此功能"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.user) + " language " + std::to_string(c.language));
    const UsercheckResult result = Login(c.language, c.user, c.password);
    EXPECT_EQ(result.status, c.status);
    // An accepted login leaves its text in the session; a refusal carries it in the result.
    const Text& shown =
        c.status == UsercheckStatus::Accepted ? session_.AccountInfoText : result.message;
    EXPECT_EQ(shown.rfind(c.startOfTextOrMessage, 0), 0u) << TextToUtf8(shown);
    EXPECT_EQ(session_.LoggedIn, c.status == UsercheckStatus::Accepted);
  }
}

TEST_F(RefServerExchangesTest, ListsDownloadInEachLanguage) {
  struct Case {
    int language;
    std::vector<Text> areas;
    Text firstLine;
    Text allGames;
  };
  const Case cases[] = {
      {1, {u"华东电信", u"华北联通", u"海外线路", u"测试线路", u"空区域"}, u"上海电信01",
       u"全部游戏"},
      {2,
       {u"East China Telecom", u"North China Unicom", u"Overseas", u"Test lines",
        u"Empty area"},
       u"Shanghai Telecom 01", u"global"},
      {3, {u"華東電信", u"華北聯通", u"海外線路", u"測試線路", u"空區域"}, u"上海電信01",
       u"全部遊戲"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_EQ(Login(c.language, u"demo", u"demo123").status, UsercheckStatus::Accepted);

    const LoginListsResult result = DownloadListsAfterLogin(http_, session_);

    EXPECT_TRUE(result.lineListReceived);
    // Borrowed from session_, so it must not be used after the next pass, whose Login replaces the
    // session.
    const IniDocument* lines = session_.LineCatalogue.get();
    EXPECT_EQ(AreaNames(lines), c.areas);
    const LineListing first = ListAreaLines(lines, c.areas[0], localizer_);
    ASSERT_FALSE(first.rows.empty());
    EXPECT_EQ(first.rows[0].ip, u"127.0.0.11");  // the encoded address decodes
    // The optional and then the list are checked with ASSERT because front() below needs both.
    ASSERT_TRUE(result.routes.routeTypeItems.has_value());
    ASSERT_FALSE(result.routes.routeTypeItems->empty());
    EXPECT_EQ(result.routes.routeTypeItems->front(), c.allGames);
  }
}

}  // namespace
}  // namespace dezor
