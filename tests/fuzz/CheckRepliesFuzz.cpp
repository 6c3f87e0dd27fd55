// The replies of the connection check (ipcheck: the dial credentials, issued
// or the account's own) and of the status report (statuscheck: only the
// online-limit reply ends the connection), read directly and through the
// exchanges that send them.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/ConnectionCheck.h"
#include "core/protocol/StatusReport.h"
#include "platform/sim/ScriptedHttp.h"

namespace {

using namespace dezor;

constexpr TextView kUser = u"demo";
constexpr TextView kPassword = u"demo123";

bool AllBytes(TextView text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

// A form body carries only its field syntax and escapes.
bool IsFormBody(const std::string& body) {
  return std::all_of(body.begin(), body.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("*-._+%&=").find(c) != std::string_view::npos;
  });
}

DialCredentials CheckReplyRule(TextView reply, const ServiceProfile& profile) {
  const DialCredentials credentials = IpcheckReplyCredentials(reply, profile, kUser, kPassword);
  if (reply == profile.UseAccountReply) {
    FUZZ_ASSERT(credentials == (DialCredentials{Text(kUser), Text(kPassword), true}));
    return credentials;
  }
  // Issued names are decoded bytes; an issued password needs its separator.
  FUZZ_ASSERT(AllBytes(credentials.userName));
  if (!credentials.dialsWithAccountPassword) {
    FUZZ_ASSERT(reply.find(profile.IssuedCredentialSeparator) != TextView::npos);
    FUZZ_ASSERT(AllBytes(credentials.password));
  } else {
    FUZZ_ASSERT(credentials.password == kPassword);
  }
  return credentials;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text reply = fuzz::FuzzText(fuzz::Bytes(data, size));
  const ServiceProfile profile;
  const DialCredentials expected = CheckReplyRule(reply, profile);

  Session session;
  session.ControlServerAddress = u"127.0.0.1:8080";
  session.UserName = Text(kUser);
  session.UserPassword = Text(kPassword);
  ChineseConverter converter;
  const Localizer localizer(session, converter);

  sim::ScriptedHttp ipcheck;
  ipcheck.Enqueue(sim::ScriptedHttp::Body(reply));
  const ConnectionCheckResult check =
      FormDialCredentials(ipcheck, session, profile, localizer, u"127.0.0.11",
                          /*schemeCode=*/u"2");  // ask the server
  FUZZ_ASSERT(check.askedServer && ipcheck.Requests().size() == 1);
  FUZZ_ASSERT(IsFormBody(ipcheck.Requests()[0].body));
  if (reply.empty()) {
    FUZZ_ASSERT(check.outcome == ConnectionCheckOutcome::NoReply && !check.statusLabel.empty());
  } else {
    FUZZ_ASSERT(check.credentials == expected);
    FUZZ_ASSERT(check.outcome == (expected.userName.empty() ? ConnectionCheckOutcome::NoUserName
                                                            : ConnectionCheckOutcome::Dial));
  }

  // The status report, with the reply as the tunnel address RAS gave too.
  sim::ScriptedHttp statuscheck;
  statuscheck.Enqueue(sim::ScriptedHttp::Body(reply));
  const ConnectionFigures figures{1500, 2500, reply, 45000.5};
  const StatusReportResult report =
      SendStatusReport(statuscheck, session, {u"127.0.0.11", u"1", 45000.0}, profile, localizer,
                       figures);
  FUZZ_ASSERT(statuscheck.Requests().size() == 1 && IsFormBody(statuscheck.Requests()[0].body));
  FUZZ_ASSERT(report.verdict == (reply == profile.OnlineLimitReply
                                     ? StatusReportVerdict::OnlineLimit
                                     : StatusReportVerdict::Ignored));
  FUZZ_ASSERT((report.verdict == StatusReportVerdict::OnlineLimit) == !report.message.empty());
  return 0;
}
