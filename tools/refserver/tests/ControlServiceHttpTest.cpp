// The control-server contract over real HTTP: discovery, account exchanges,
// lists in three languages and the connection check, read the way the client
// reads them (its own decoders and splitting).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Base64.h"
#include "core/base/ServerDecoding.h"
#include "core/base/Text.h"
#include "core/base/TextSplit.h"
#include "core/settings/ServiceProfile.h"
#include "refserver/FormFields.h"
#include "refserver/tests/RefServerFixture.h"

namespace dezor::refserver::test {
namespace {

// These are the Simplified Chinese paths; Variant derives the English and Traditional ones from
// them.
const char kUsercheck[] = "/sysadmin/useradmin/usercheckzelvo21.php";
const char kDatecheck[] = "/sysadmin/useradmin/datecheckzelvo21.php";
const char kIpcheck[] = "/sysadmin/useradmin/ipcheckzelvo21.php";
const char kStatuscheck[] = "/sysadmin/useradmin/statuscheckzelvo21.php";
const char kNetcheck[] = "/sysadmin/useradmin/netcheckzelvo21.php";

// The path with "_en" / "_tw" before ".php".
std::string Variant(const std::string& path, const std::string& suffix) {
  // The 4 is the length of ".php", so the path has to end in it: "/a.php" with "_en" gives
  // "/a_en.php".
  return path.substr(0, path.size() - 4) + suffix + ".php";
}

// The values go in without percent-encoding, so names and passwords used here must not hold "&",
// "=", "+" or "%".
std::string Login(const std::string& user, const std::string& password) {
  return "UserID=" + user + "&Upassword=" + password;
}

// Uses the client's own token function, so the server's check is measured against what the client
// would send.
std::string Token(const std::string& user, const std::string& password) {
  return TextToUtf8(ListViewTokenFor(Utf8ToText(user), Utf8ToText(password)));
}

std::string ListTarget(const std::string& path, const std::string& user,
                       const std::string& password) {
  // The doubled "&" leaves an empty field between the two values, which the server has to step
  // over.
  return path + "?viewstr=" + Token(user, password) + "&&viewuser=" + user;
}

// INI text -> sections with their entries, in order.
struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;
};
// A strict little reader for the CR LF text that the server renders. It expects a section header
// before the first entry, because entries are added to the last section.
std::vector<Section> ParseCatalogue(const std::string& text) {
  std::vector<Section> sections;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without CR LF runs to the end of the text; start then lies past the end and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    if (line.front() == '[') {
      sections.push_back({line.substr(1, line.size() - 2), {}});
    } else {
      // Only the first "=" separates, so a value may hold more of them: "1=a=b" gives "1" and
      // "a=b".
      const std::size_t equals = line.find('=');
      sections.back().entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return sections;
}

TEST_F(RefServerTest, DiscoveryAnswersTheSameFiveFieldsOnBothDiscoveryPorts) {
  for (const int port : {Primary(), Fallback()}) {
    const Answer answer = Get(port, kNetcheck);
    ASSERT_EQ(answer.status, 200);
    // The answer has the form addresses|codes|control address|update address|IP-change value, and
    // the first two fields are split again at "-".
    const auto fields = SplitTo5(Utf8ToText(answer.text), u"|");
    const auto addresses = SplitTo5(fields[0], u"-");
    EXPECT_EQ(addresses[0], u"127.0.0.1");  // the client as the server saw it
    EXPECT_EQ(addresses[1], u"127.0.0.1");  // bypass: the announced host
    EXPECT_EQ(fields[1], u"2.1-0-2");
    // Must be the port actually bound, since the client finds the control server through this
    // field alone.
    EXPECT_EQ(TextToUtf8(fields[2]), "127.0.0.1:" + std::to_string(Control()));
    // Cuts the field at the first "(" and then at the first ")", so only the address itself is
    // compared.
    const auto url = SplitTo5(SplitTo5(fields[3], u"(")[0], u")");
    EXPECT_EQ(TextToUtf8(url[0]),
              "http://127.0.0.1:" + std::to_string(Primary()) + "/download/dezor-setup.htm");
    EXPECT_EQ(fields[4], u"2");
    // A line end would become part of what the client reads from the answer.
    EXPECT_EQ(answer.text.find('\n'), std::string::npos);
  }
}

TEST_F(RefServerTest, DiscoveryFollowsServiceSettingsAndResetRestoresThem) {
  // Set through the control port and read back through the primary one, which shows that the
  // listeners share one set of settings.
  ASSERT_EQ(Post(Control(), "/_admin/set", "version=2.2&updatemode=3&gamemode=1").status, 200);
  // The bars on both sides make this match the whole field and not part of a longer one.
  EXPECT_NE(Get(Primary(), kNetcheck).text.find("|2.2-3-1|"), std::string::npos);
  // Refused because "-" separates the codes; the value would turn three codes into four.
  EXPECT_EQ(Post(Control(), "/_admin/set", "version=2-2").status, 400);
  ASSERT_EQ(Post(Control(), "/_admin/reset", "").status, 200);
  EXPECT_NE(Get(Primary(), kNetcheck).text.find("|2.1-0-2|"), std::string::npos);
}

TEST_F(RefServerTest, UsercheckAnswersEachDemoAccountInEachLanguage) {
  struct Case {
    std::string user, password, suffix, expected;  // expected: whole body or a part of it
    bool whole;
  };
  // "useup" with a wrong password gets "error", so the password is checked before the state of the
  // account is told. "Demo" gets "error" too: login compares names by case. The state words
  // "expire" and "useup" are the same in every language, while the days-left text is translated.
  const Case cases[] = {
      {"demo", "demo123", "", "剩余30天", false},
      {"demo", "demo123", "_en", "30 days left", false},
      {"demo", "demo123", "_tw", "剩餘30天", false},
      {"soon", "soon123", "", "剩余2天", false},
      {"faulty", "faulty123", "", "剩余30天", false},
      {"crowded", "crowded123", "_en", "30 days left", false},
      {"demo", "wrong", "", "error", true},
      {"nobody", "demo123", "_en", "error", true},
      {"Demo", "demo123", "", "error", true},
      {"expired", "expired123", "", "expire", true},
      {"expired", "expired123", "_tw", "expire", true},
      {"useup", "useup123", "_en", "useup", true},
      {"useup", "wrong", "", "error", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + "/" + c.password + c.suffix);
    const Answer answer = Post(Control(), Variant(kUsercheck, c.suffix), Login(c.user, c.password));
    ASSERT_EQ(answer.status, 200);
    if (c.whole) {
      EXPECT_EQ(answer.text, c.expected);
    } else {
      // The days are only part of a longer text, so the test looks for that part and shows the
      // full answer when it is absent.
      EXPECT_NE(answer.text.find(c.expected), std::string::npos) << answer.text;
      EXPECT_NE(answer.text, "error");
    }
  }
}

TEST_F(RefServerTest, ChineseAnswersAreGbkBytes) {
  // Compares the body bytes as sent, because a decoded text could not show which encoding was
  // used.
  const Answer zh = Post(Control(), kDatecheck, Login("soon", "soon123"));
  EXPECT_EQ(zh.bytes, "\xCA\xA3\xD3\xE0\xCC\xEC\xCA\xFD:2");  // 剩余天数:2
  const Answer tw = Post(Control(), Variant(kDatecheck, "_tw"), Login("soon", "soon123"));
  // Traditional characters go out in GBK as well. The second byte of a character can lie in the
  // ASCII range, as 0x4E does here, so such text must not be searched byte by byte.
  EXPECT_EQ(tw.bytes, "\xCA\xA3\xF0\x4E\xCC\xEC\x94\xB5:2");  // 剩餘天數:2
}

TEST_F(RefServerTest, AccountChecksAnswerByAccount) {
  struct Case {
    std::string path, body, expected;
  };
  // Taken from the default profile, so the server has to answer with exactly the text that the
  // client compares with.
  const std::string limit = TextToUtf8(ServiceProfile{}.OnlineLimitReply);
  // Ends in "username=" so that each case only has to append the account name.
  const std::string status =
      "serverip=127.0.0.11&userpeerip=127.0.0.1&clientip=10.0.0.2"
      "&uniqueid=2024511234567812345678&xmitdata=1&recvdata=2"
      "&onlinetime=3&username=";
  // "faulty" and "crowded" pass the user check in the test above; the first fails only at the date
  // check and the second only at the status check. This lets a client be tested past a good login.
  // The English text is compared letter for letter, its spelling included.
  const Case cases[] = {
      {kDatecheck, Login("demo", "demo123"), "剩余天数:30"},
      {Variant(kDatecheck, "_en"), Login("soon", "soon123"), "Your account remaind day:2"},
      {kDatecheck, Login("faulty", "faulty123"), "error"},
      {kDatecheck, Login("expired", "expired123"), "expire"},
      {Variant(kDatecheck, "_en"), Login("useup", "useup123"), "useup"},
      {kDatecheck, Login("demo", "nope"), "error"},
      {kStatuscheck, status + "crowded", limit},
      {kStatuscheck, status + "demo", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    EXPECT_EQ(Post(Control(), c.path, c.body).text, c.expected);
  }
}

TEST_F(RefServerTest, LineListsInThreeLanguagesDecodeToTheDemoLines) {
  struct Case {
    std::string suffix, area, line;
  };
  const Case cases[] = {{"", "华东电信", "上海电信01"},
                        {"_en", "East China Telecom", "Shanghai Telecom 01"},
                        {"_tw", "華東電信", "上海電信01"}};
  // Both list paths have to serve the same lines, so the three languages are run against each: six
  // requests in all.
  for (const std::string list : {"vpnlistzelvo21", "flushvpnlistzelvo21"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(list + c.suffix);
      const Answer answer =
          Get(Control(),
              ListTarget("/sysadmin/useradmin/" + list + c.suffix + ".php", "demo", "demo123"));
      const std::vector<Section> sections = ParseCatalogue(answer.text);
      ASSERT_GE(sections.size(), 3u);
      EXPECT_EQ(sections[0].name, c.area);
      ASSERT_FALSE(sections[0].entries.empty());
      EXPECT_EQ(sections[0].entries[0].first, c.line);
      // A line's value is the encoded address, the online rate, the flag and a number, joined by
      // commas.
      const auto fields = SplitTo5(Utf8ToText(sections[0].entries[0].second), u",");
      // Uses the client's decoder, so this fails when EncodeServerField and the client no longer
      // match.
      EXPECT_EQ(DecodeServerField(fields[0]), u"127.0.0.11");
      EXPECT_EQ(fields[1], u"35%");
      EXPECT_EQ(fields[2], u"1");
      EXPECT_EQ(fields[3], u"2");
    }
  }
  // "华东电信" in GBK, as the client's ANSI decoding expects it.
  const Answer zh =
      Get(Control(), ListTarget("/sysadmin/useradmin/vpnlistzelvo21.php", "demo", "demo123"));
  // Ten bytes are the two brackets and four characters of two bytes each.
  EXPECT_EQ(zh.bytes.substr(0, 10), "[\xBB\xAA\xB6\xAB\xB5\xE7\xD0\xC5]");
}

TEST_F(RefServerTest, EveryCatalogueAddressDecodesToItsPlainForm) {
  const Answer answer =
      Get(Control(), ListTarget("/sysadmin/useradmin/vpnlistzelvo21_en.php", "soon", "soon123"));
  std::vector<std::string> decoded;
  for (const Section& section : ParseCatalogue(answer.text)) {
    for (const auto& [name, value] : section.entries) {
      // One entry carries its address unencoded on purpose and another has no value at all;
      // neither has anything to decode.
      if (name == "TestRawAddress" || value.empty()) continue;
      decoded.push_back(TextToUtf8(DecodeServerField(SplitTo5(Utf8ToText(value), u",")[0])));
    }
  }
  // Looks for a selection of addresses anywhere in the list, so new demo lines or another order do
  // not break the test.
  for (const char* address : {"127.0.0.12", "127.0.0.25", "nohost.dezor.invalid", "192.0.2.1",
                              "127.0.0.46", "127.0.0.51"}) {
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), address), decoded.end()) << address;
  }
}

TEST_F(RefServerTest, ListsNeedTheViewTokenOfTheViewUser) {
  const std::string path = "/sysadmin/useradmin/vpnlistzelvo21.php";
  EXPECT_FALSE(Get(Control(), ListTarget(path, "demo", "demo123")).bytes.empty());
  // A refusal shows as an empty body and not as an error word, so the tests look at the length.
  EXPECT_TRUE(Get(Control(), ListTarget(path, "demo", "wrong")).bytes.empty());
  // The token is right for "demo" but sent for "soon": it has to belong to the user named in the
  // same request.
  EXPECT_TRUE(Get(Control(), path + "?viewstr=" + Token("demo", "demo123") + "&&viewuser=soon")
                  .bytes.empty());
  EXPECT_TRUE(Get(Control(), ListTarget(path, "nobody", "x")).bytes.empty());
}

TEST_F(RefServerTest, RouteListsStartWithAllGamesAndHoldTheTestSections) {
  const std::string path = "/sysadmin/gameapi/routelistzelvo21";
  const struct {
    std::string suffix, allGames;
  } cases[] = {{"", "全部游戏"}, {"_en", "global"}, {"_tw", "全部遊戲"}};
  for (const auto& c : cases) {
    const std::vector<Section> sections = ParseCatalogue(
        Get(Control(), ListTarget(path + c.suffix + ".php", "demo", "demo123")).text);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections[0].name, c.allGames);
    // The first section is sent as a bare header; the client still needs its name as the first
    // choice.
    EXPECT_TRUE(sections[0].entries.empty());
    // Finds sections by name, because only the place of the first one is fixed.
    const auto find = [&sections](const std::string& name) {
      return std::find_if(sections.begin(), sections.end(),
                          [&name](const Section& s) { return s.name == name; });
    };
    ASSERT_NE(find("wow"), sections.end());
    ASSERT_NE(find("big"), sections.end());
    // The entries come from the @generate directive. The last one checks the address arithmetic:
    // 20001 is 78 * 256 + 33, hence 10.0.78.33.
    EXPECT_EQ(find("big")->entries.size(), 20001u);
    EXPECT_EQ(find("big")->entries.back(),
              std::make_pair(std::string("20001"), std::string("10.0.78.33|255.255.255.255")));
    const auto& nomask = find("nomask")->entries;
    ASSERT_EQ(nomask.size(), 4u);
    // The third entry has an address without a mask, and the fourth is complete again, so a reader
    // has to skip one route and go on.
    EXPECT_EQ(SplitTo10(Utf8ToText(nomask[2].second), u"|")[1], u"");
    EXPECT_EQ(SplitTo10(Utf8ToText(nomask[3].second), u"|")[1], u"255.255.255.0");
  }
}

// The dial credentials the client forms from an ipcheck reply: user name,
// password, and whether the reply was empty or gave no user name.
struct Credentials {
  std::string user, password;
  // An empty body is kept apart from a reply that was there but gave no user name; at most one of
  // the two flags is set.
  bool noAnswer = false;
  bool failed = false;
};
// The order of the checks matters: empty reply, then the exact use-account word, then the issued
// pair, then the name alone. Each later form is tried only when the earlier ones do not fit.
Credentials ReadIpcheckReply(const std::string& reply, const std::string& user,
                             const std::string& password) {
  const ServiceProfile profile;
  const Text text = Utf8ToText(reply);
  if (text.empty()) return {"", "", true, false};
  // An exact comparison, so the same word followed by CR LF is not accepted and falls through to
  // the splitting below.
  if (text == profile.UseAccountReply) return {user, password};
  Credentials credentials;
  const auto issued = SplitTo5(text, profile.IssuedCredentialSeparator);
  // Text after the separator means that both name and password were issued. A separator with
  // nothing behind it counts as not issued and is tried as a name reply.
  if (!issued[1].empty()) {
    credentials.user = TextToUtf8(Base64DecodeText(Base64DecodeText(issued[0])));
    credentials.password = TextToUtf8(DecodeServerCredential(issued[1]));
  } else {
    const auto named = SplitTo5(text, profile.AccountNameSeparator);
    // Takes the part after the separator. Without a separator this part is empty, the decoded name
    // is empty too and the reply counts as failed.
    credentials.user = TextToUtf8(Base64DecodeText(Base64DecodeText(named[1])));
    // Stays set even when the name turns out empty, which is why the failed cases below expect the
    // account's password.
    credentials.password = password;
  }
  credentials.failed = credentials.user.empty();
  return credentials;
}

std::string IpcheckBody(const std::string& serverIp, const std::string& user,
                        const std::string& password) {
  const ServiceProfile profile;
  // The check code is formed from the user and password digests with the client's own functions.
  // The line address does not enter into it, so one account has the same code for every line.
  const CheckDigests digests = CheckDigestsFor(profile, UserDigestFor(profile, Utf8ToText(user)),
                                               PasswordDigestFor(profile, Utf8ToText(password)));
  return "serverip=" + serverIp + "&username=" + user + "&Upassword=" + password +
         "&checkcode=" + TextToUtf8(CheckCodeFor(profile, digests));
}

TEST_F(RefServerTest, IpcheckGivesEachReplyFormByLineAddress) {
  struct Case {
    std::string serverIp;
    Credentials expected;
  };
  // The values are user, password, noAnswer and failed; flags left out are false. The address in
  // the request picks the reply, so each client path can be reached by choosing a line.
  const Case cases[] = {
      {"127.0.0.11", {"vpn_demo", "demoDz24"}},  // issued user name and password
      {"10.9.8.7", {"vpn_demo", "demoDz24"}},    // unlisted address: the default
      {"127.0.0.31", {"hk_demo", "Hkdemo88"}},
      {"127.0.0.14", {"demo", "demo123"}},           // use the account
      {"127.0.0.25", {"sjz_demo", "demo123"}},       // issued name, account password
      {"127.0.0.32", {"", "", true, false}},         // empty body
      {"127.0.0.41", {"", "demo123", false, true}},  // garbage
      {"127.0.0.42", {"", "demo123", false, true}},  // issued separator, nothing after
      {"127.0.0.43", {"", "demo123", false, true}},  // name separator, no leading part
      {"127.0.0.44", {"", "demo123", false, true}},  // use-account reply + CR LF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverIp);
    const Answer answer = Post(Control(), kIpcheck, IpcheckBody(c.serverIp, "demo", "demo123"));
    ASSERT_EQ(answer.status, 200);
    // Reads the raw body, so that a trailing CR LF reaches the comparison as it was sent.
    const Credentials got = ReadIpcheckReply(answer.bytes, "demo", "demo123");
    EXPECT_EQ(got.noAnswer, c.expected.noAnswer);
    EXPECT_EQ(got.failed, c.expected.failed);
    EXPECT_EQ(got.user, c.expected.user);
    EXPECT_EQ(got.password, c.expected.password);
  }
}

TEST_F(RefServerTest, IpcheckRefusesAWrongCheckCodeOrPassword) {
  std::string wrongCode = IpcheckBody("127.0.0.11", "demo", "demo123");
  // Swaps the last character for a digit that surely differs, so the code keeps its length and is
  // wrong in one place only.
  wrongCode.back() = wrongCode.back() == '0' ? '1' : '0';
  EXPECT_EQ(Post(Control(), kIpcheck, wrongCode).text, "error");
  // Here the code is formed from the same wrong password and so agrees with it; the refusal has to
  // come from comparing the password with the account.
  EXPECT_EQ(Post(Control(), kIpcheck, IpcheckBody("127.0.0.11", "demo", "demo12")).text, "error");
}

// The steps build on each other: the new account is used by the checks after it, and the changed
// password is undone only by the reset at the end. Moving a step changes what the later ones
// should expect.
TEST_F(RefServerTest, RegistrationAndPasswordChangeAnswerTheFormWords) {
  const std::string registration = "/sysadmin/useradmin/user_self_new_savezelvo21.php";
  const std::string password = "/sysadmin/useradmin/mypass_savezelvo21.php";
  const auto form = [](const std::string& user, const std::string& pass, const std::string& pass2,
                       const std::string& qq) {
    return "UserID=" + user + "&Upassword=" + pass + "&Upassword2=" + pass2 +
           "&User_True=&User_Mobile=&Email_Address=&User_QQ=" + qq +
           "&User_Address=&usersid=S-1-5-21&usermac=00-11-22-33-44-55&userpcname=PC"
           "&userosname=Windows+7+(64)";
  };
  EXPECT_EQ(Post(Control(), registration, form("newbie", "secret1", "secret1", "12345")).text,
            "ok");
  // Logging in shows that the account was really stored and not merely answered with "ok".
  EXPECT_NE(Post(Control(), kUsercheck, Login("newbie", "secret1")).text, "error");
  // A name that differs only in case counts as taken, although login does tell "Demo" from "demo".
  EXPECT_EQ(Post(Control(), registration, form("NEWBIE", "secret1", "secret1", "1")).text, "2");
  EXPECT_EQ(Post(Control(), registration, form("demo", "secret1", "secret1", "1")).text, "2");
  // From here each form breaks one rule and is otherwise like the accepted one: short password,
  // unequal passwords, empty User_QQ, underscore in the name. All of them answer "fail", so only a
  // single difference shows which rule applied.
  EXPECT_EQ(Post(Control(), registration, form("other", "short", "short", "1")).text, "fail");
  EXPECT_EQ(Post(Control(), registration, form("other", "secret1", "secret2", "1")).text, "fail");
  EXPECT_EQ(Post(Control(), registration, form("other", "secret1", "secret1", "")).text, "fail");
  EXPECT_EQ(Post(Control(), registration, form("a_b", "secret1", "secret1", "1")).text, "fail");

  const auto change = [](const std::string& user, const std::string& old, const std::string& n1,
                         const std::string& n2) {
    return "UserID=" + user + "&Upassword=" + old + "&Upassword1=" + n1 + "&Upassword2=" + n2;
  };
  // The word "1" means a wrong old password here, while for registration it means closed.
  EXPECT_EQ(Post(Control(), password, change("demo", "wrong", "newpass1", "newpass1")).text, "1");
  EXPECT_EQ(Post(Control(), password, change("demo", "demo123", "newpass1", "newpass2")).text,
            "fail");
  EXPECT_EQ(Post(Control(), password, change("demo", "demo123", "newpass1", "newpass1")).text,
            "ok");
  // Checks both sides of the change: the old password has to stop working and the new one has to
  // work.
  EXPECT_EQ(Post(Control(), kUsercheck, Login("demo", "demo123")).text, "error");
  EXPECT_NE(Post(Control(), kUsercheck, Login("demo", "newpass1")).text, "error");

  // Registration closed; a reset brings back the accounts as loaded.
  ASSERT_EQ(Post(Control(), "/_admin/set", "registration=closed").status, 200);
  // Every field is valid and the name is free, so only the closed registration can cause this
  // answer.
  EXPECT_EQ(Post(Control(), registration, form("third", "secret1", "secret1", "1")).text, "1");
  ASSERT_EQ(Post(Control(), "/_admin/reset", "").status, 200);
  // The reset has to undo both kinds of change: the old password works again and the account added
  // above is gone.
  EXPECT_NE(Post(Control(), kUsercheck, Login("demo", "demo123")).text, "error");
  EXPECT_EQ(Post(Control(), kUsercheck, Login("newbie", "secret1")).text, "error");
}

TEST_F(RefServerTest, AccountFormsAndPagesAreServedOnThePrimaryPort) {
  const Answer banner = Get(Primary(), "/zelvoclient21/top.htm");
  EXPECT_EQ(banner.status, 200);
  EXPECT_NE(banner.text.find("Dezor"), std::string::npos);
  // Asked on the control port although the banner came from the primary one, as every listener
  // serves the whole service.
  const Answer chooser = Get(Control(), "/sysadmin/gameapi/gamelistzelvo21.php");
  EXPECT_NE(
      chooser.text.find("WebGameJqId=1#route=wow#game=魔兽世界#area=华东电信#server=电信一区"),
      std::string::npos);
  // The settings file lies in the data folder, and a path with ".." must not lead to it.
  EXPECT_EQ(Get(Control(), "/../service.ini").status, 404);
  EXPECT_EQ(Get(Control(), "/pages/top.htm").status, 404);
  // The path exists but takes a form by POST, so a GET gets 405 and not 404.
  EXPECT_EQ(Get(Control(), kUsercheck).status, 405);
}

// Needs no listener: the constructor loads the data, and the warnings are worked out from it
// without Start().
TEST(DemoData, EveryTextFitsGbk) {
  RefServerOptions options;
  options.dataDir = DEZOR_REFSERVER_TEST_DATA_DIR;
  options.primaryPort = options.fallbackPort = options.controlPort = 0;
  const RefServer server(options);
  // The text after "<<" is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(server.Warnings().empty()) << server.Warnings().front();
}

}  // namespace
}  // namespace dezor::refserver::test
