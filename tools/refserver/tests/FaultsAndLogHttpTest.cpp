// Injected faults and the request log, over real HTTP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "refserver/IniFile.h"
#include "refserver/tests/RefServerFixture.h"

namespace dezor::refserver::test {
namespace {

const char kNetcheck[] = "/sysadmin/useradmin/netcheckzelvo21.php";
const char kUsercheck[] = "/sysadmin/useradmin/usercheckzelvo21.php";

// The rule travels in the URL and the body stays empty. The result reads like "200 ..." or "400
// ...", so callers compare the first three characters; a request that got no response gives "0 "
// and matches neither.
std::string AddFault(int port, const std::string& query) {
  const Answer answer = Post(port, "/_admin/fault?" + query, "");
  return std::to_string(answer.status) + " " + answer.text;
}

TEST_F(RefServerTest, EachFaultKindBreaksTheAnswerAsNamed) {
  struct Case {
    std::string query;
    bool arrives;
    int status;
    std::string bytes;     // expected body, when it is checked
    std::size_t size = 0;  // expected body size when not 0
  };
  // In the body case the rule's text is percent-encoded UTF-8, while the expected bytes are the
  // same characters in GBK, so the server has to convert them. The plain oversized case expects 17
  // * 1024 * 1024 = 17825792 bytes, and bytes=5 cuts that to five x characters.
  const Case cases[] = {
      {"kind=empty", true, 200, ""},
      {"kind=http500", true, 500, "Internal Server Error"},
      {"kind=drop", false, 0, ""},
      {"kind=body&text=%E4%BD%A0%E5%A5%BD%7Cx", true, 200, "\xC4\xE3\xBA\xC3|x"},  // 你好|x
      {"kind=oversized", true, 200, "", 17u * 1024u * 1024u},
      {"kind=oversized&bytes=5", true, 200, "xxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // An ASSERT, because without the rule the checks below would test a normal answer. The rule is
    // sent to the control port but names no listener, and it still acts on the primary one.
    ASSERT_EQ(
        AddFault(Control(), "path=" + std::string(kNetcheck) + "&times=1&" + c.query).substr(0, 3),
        "200");
    const Answer answer = Get(Primary(), kNetcheck);
    EXPECT_EQ(answer.arrived, c.arrives);
    // A dropped connection leaves no status or body to compare, so that case ends with the arrived
    // check.
    if (c.arrives) {
      EXPECT_EQ(answer.status, c.status);
      // Only the length of the large body is compared, so a failure prints two numbers and not
      // megabytes of text.
      if (c.size != 0) {
        EXPECT_EQ(answer.bytes.size(), c.size);
      } else {
        EXPECT_EQ(answer.bytes, c.bytes);
      }
    }
    // times=1: the next request is answered normally.
    EXPECT_NE(Get(Primary(), kNetcheck).text.find("|2.1-0-2|"), std::string::npos);
  }
}

TEST_F(RefServerTest, DelayOutlastsAShortReadTimeoutThenAnswers) {
  ASSERT_EQ(AddFault(Control(), "path=" + std::string(kUsercheck) + "&kind=delay&ms=3000&times=1")
                .substr(0, 3),
            "200");
  // The client waits 300 ms for an answer that is held back for 3000 ms, so it gives up first.
  const Answer late = Post(Control(), kUsercheck, "UserID=demo&Upassword=demo123", 300);
  EXPECT_FALSE(late.arrived);
  // A read error shows that the connection was made and the wait for the answer failed; a refused
  // connection would give a different error.
  EXPECT_EQ(late.error, httplib::Error::Read);
  // This goes out while the 3000 ms of the first request are still running, with the same short
  // timeout. It passes only if the first request used up times=1 although its client had left, and
  // if the delay does not hold up other requests.
  const Answer next = Post(Control(), kUsercheck, "UserID=demo&Upassword=demo123", 300);
  EXPECT_TRUE(next.arrived);
  EXPECT_NE(next.text.find("剩余30天"), std::string::npos);
}

TEST_F(RefServerTest, FaultsCanBeLimitedToOneListenerAndCountedDown) {
  // The star matches both paths requested below. The count goes 2, then 1 after the first primary
  // request, then 0 after top.htm, so the last request is answered normally. The fallback request
  // in between must not use up a count.
  ASSERT_EQ(AddFault(Control(), "path=*&kind=http500&listener=primary&times=2").substr(0, 3),
            "200");
  EXPECT_EQ(Get(Primary(), kNetcheck).status, 500);
  EXPECT_EQ(Get(Fallback(), kNetcheck).status, 200);
  EXPECT_EQ(Get(Primary(), "/zelvoclient21/top.htm").status, 500);
  EXPECT_EQ(Get(Primary(), kNetcheck).status, 200);
}

TEST_F(RefServerTest, FaultsFromOptionsHoldFromTheStartAndReturnAfterAReset) {
  RefServerOptions options;
  std::string error;
  // Rules given as options use commas between the fields, where the admin request uses "&". This
  // one has no times=, so it is not used up by the first request below.
  options.faults.push_back(*ParseFaultRule(
      SplitFaultRule("path=/sysadmin/useradmin/netcheckzelvo21.php,kind=empty,listener=primary"),
      error));
  // SetUp has already started a server with default options; this call replaces it, so the ports
  // must be read again afterwards.
  StartServer(options);
  EXPECT_TRUE(Get(Primary(), kNetcheck).bytes.empty());
  // A reset must not remove a rule that came from the options, nor widen it to the fallback
  // listener.
  ASSERT_EQ(Post(Control(), "/_admin/reset", "").status, 200);
  EXPECT_TRUE(Get(Primary(), kNetcheck).bytes.empty());
  EXPECT_FALSE(Get(Fallback(), kNetcheck).bytes.empty());
}

TEST_F(RefServerTest, BadFaultRequestsAreRefused) {
  // Each query has one mistake: an unknown kind, no kind at all, a negative delay, an unknown
  // listener and an unknown field.
  for (const std::string query : {"kind=explode", "path=/x.php", "kind=delay&ms=-5",
                                  "kind=drop&listener=backup", "kind=drop&colour=red"}) {
    EXPECT_EQ(AddFault(Control(), query).substr(0, 3), "400") << query;
  }
  // A refused request must leave no rule behind, even when part of it was valid, as kind=drop is
  // in the last two queries.
  EXPECT_TRUE(Get(Control(), "/_admin/faults").bytes.empty());
}

TEST_F(RefServerTest, RequestLogRecordsWhatTheClientSentInOrder) {
  // The process id in the name keeps test processes that run at the same time from sharing a file.
  const std::filesystem::path logFile =
      std::filesystem::temp_directory_path() /
      ("dezor-refserver-log-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(logFile);
  RefServerOptions options;
  options.requestLogFile = logFile;
  StartServer(options);

  // UTF-8 and GBK percent-encoded values both arrive as the same text.
  Post(Control(), kUsercheck, "UserID=%E7%94%A8%E6%88%B7&Upassword=p+w&Extra=%D3%C3%BB%A7");
  // The doubled "&" must stay in the logged query text, yet give no empty pair among the parsed
  // queryFields.
  Get(Primary(), "/sysadmin/useradmin/vpnlistzelvo21_en.php?viewstr=abc&&viewuser=demo");
  ASSERT_EQ(AddFault(Control(), "path=" + std::string(kNetcheck) + "&kind=drop").substr(0, 3),
            "200");
  // The rule names no listener, so it also drops this request on the fallback port. The request is
  // logged all the same, with status 0 and the text of the rule that caused it.
  Get(Fallback(), kNetcheck);

  const std::string log = Get(Control(), "/_admin/requests").bytes;
  // Each record holds these pieces, in this order.
  const std::vector<std::vector<std::string>> expected = {
      {R"("listener":"control","remote":"127.0.0.1","method":"POST")",
       R"("path":"/sysadmin/useradmin/usercheckzelvo21.php","query":"","queryFields":[])",
       R"("form":[["UserID","用户"],["Upassword","p w"],["Extra","用户"]])",
       R"x("userAgent":"Mozilla/3.0 (compatible; Indy Library)","accept":"text/html, */*")x",
       R"("contentType":"application/x-www-form-urlencoded","status":200,"fault":"")",
       R"("note":"unknown user or wrong password","answer":"error"})"},
      {R"("listener":"primary","remote":"127.0.0.1","method":"GET")",
       R"("path":"/sysadmin/useradmin/vpnlistzelvo21_en.php")",
       R"("query":"viewstr=abc&&viewuser=demo")",
       R"("queryFields":[["viewstr","abc"],["viewuser","demo"]],"form":[])",
       R"("userAgent":"iisuser_class")", R"("status":200)", R"("answer":""})"},
      {R"("listener":"fallback","remote":"127.0.0.1","method":"GET")",
       R"("path":"/sysadmin/useradmin/netcheckzelvo21.php")",
       R"("status":0,"fault":"path=/sysadmin/useradmin/netcheckzelvo21.php kind=drop")"},
  };
  std::vector<std::string> lines;
  // Each record must end in a newline: text after the last one is not collected, so an unfinished
  // record would show up as a wrong count.
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(log.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), expected.size()) << log;  // admin requests are not recorded
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Numbering starts at 1, so the first line must begin with {"seq":1, exactly. Calling rfind
    // with position 0 tests for a prefix without searching the rest of the line.
    EXPECT_EQ(lines[i].rfind("{\"seq\":" + std::to_string(i + 1) + ",", 0), 0u) << lines[i];
    std::size_t at = 0;
    for (const std::string& piece : expected[i]) {
      // Each search starts where the previous piece was found, which enforces the order while
      // leaving any text between the pieces unchecked.
      at = lines[i].find(piece, at);
      ASSERT_NE(at, std::string::npos) << piece << "\n in " << lines[i];
    }
  }

  // The file and the admin answer must be equal byte for byte. This comes before the reset, after
  // which the admin answer is empty.
  EXPECT_EQ(ReadWholeFile(logFile), log);
  ASSERT_EQ(Post(Control(), "/_admin/reset", "").status, 200);
  EXPECT_TRUE(Get(Control(), "/_admin/requests").bytes.empty());
  std::filesystem::remove(logFile);
}

}  // namespace
}  // namespace dezor::refserver::test
