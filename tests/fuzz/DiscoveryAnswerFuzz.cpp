// The discovery answer: its five fields into the session from either host,
// what the version gate and the login make of them (the update address, the
// web addresses on the control server) and the requests they lead to.
#include "FuzzSupport.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/ListDownloads.h"
#include "core/protocol/LoginExchange.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/protocol/VersionGate.h"
#include "core/ui/WebAddress.h"
#include "platform/sim/ScriptedHttp.h"

namespace {

using namespace dezor;

bool Lacks(TextView text, TextView characters) {
  return text.find_first_of(characters) == TextView::npos;
}

// A request line carries no blank, control, non-ASCII or unsafe character raw.
bool IsRequestTarget(const std::string& url) {
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;
    if (std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

// What the split at "|", "-", "(" and ")" leaves in each value.
void CheckSplit(const Session& session) {
  FUZZ_ASSERT(Lacks(session.UserPeerIp, u"|-"));
  FUZZ_ASSERT(Lacks(session.BypassIp, u"|-"));
  FUZZ_ASSERT(Lacks(session.ServerVersion, u"|-"));
  FUZZ_ASSERT(Lacks(session.UpdateUrl, u"|()"));
}

// An address the shell may open is a web address without control characters
// or quotes.
void CheckOpenable(TextView address) {
  if (!IsOpenableWebAddress(address)) return;
  Text scheme(address.substr(0, 8));
  for (char16_t& c : scheme) c = c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
  FUZZ_ASSERT(scheme.starts_with(u"http://") || scheme.starts_with(u"https://"));
  for (const char16_t c : address) {
    FUZZ_ASSERT(c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != u'"');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text answer = fuzz::FuzzText(fuzz::Bytes(data, size));
  const ServiceProfile profile;
  const Text fallbackHost =
      HostAndPort(profile.FallbackDiscoveryHost, profile.FallbackDiscoveryPort);
  ChineseConverter converter;

  for (const DiscoverySource source : {DiscoverySource::Primary, DiscoverySource::Fallback}) {
    Session session;
    const Localizer localizer(session, converter);
    ApplyDiscoveryAnswer(session, profile, answer, source);
    CheckSplit(session);
    const Text& announced = source == DiscoverySource::Primary ? session.ControlServerAddress
                                                               : session.FallbackServerAddress;
    const Text& other = source == DiscoverySource::Primary ? session.FallbackServerAddress
                                                           : session.ControlServerAddress;
    FUZZ_ASSERT(Lacks(announced, u"|"));
    FUZZ_ASSERT(other == fallbackHost);

    const VersionGateResult gate = ApplyVersionGate(session, localizer);
    FUZZ_ASSERT(gate.startVersionReminder == (session.ServerVersion == kNewerVersion));
    CheckOpenable(session.UpdateUrl);

    FormWebAddresses(session);
    for (const Text* address :
         {&session.PasswordChangeUrl, &session.RegisterUrl, &session.RechargeUrl, &session.HelpUrl,
          &session.FaqUrl, &session.UserNoticeUrl, &session.NewsUrl}) {
      CheckOpenable(*address);
    }

    // The lists are asked of the announced control server.
    sim::ScriptedHttp http;
    DownloadListsAfterLogin(http, session);
    for (const HttpRequest& request : http.Requests()) FUZZ_ASSERT(IsRequestTarget(request.url));
  }

  // Through HTTP: the primary's answer counts unless it is empty, and then the
  // fallback (which fails here) is asked.
  Session session;
  const Localizer localizer(session, converter);
  sim::ScriptedHttp http;
  http.Enqueue(sim::ScriptedHttp::Body(answer));
  const DiscoveryResult result = RunDiscovery(http, session, profile, localizer);
  FUZZ_ASSERT(result.answered == !answer.empty());
  FUZZ_ASSERT(http.Requests().size() == (answer.empty() ? 2u : 1u));
  FUZZ_ASSERT(result.answered || !result.message.empty());
  return 0;
}
