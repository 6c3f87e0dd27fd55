/*
 * Asks the primary discovery host, then the fallback host if the first answer is empty, and
 * spreads the answer over the session. When both are empty, the session stays untouched and the
 * result carries the busy message. Logins and list downloads build their URLs from the
 * ControlServerAddress set here, so discovery has to run before them.
 */
#include "core/protocol/ServiceDiscovery.h"

#include "core/base/TextSplit.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/TextGet.h"

namespace dezor {

Text DiscoveryUrl(TextView host, std::uint16_t port) {
  Text url = u"http://";
  url.append(HostAndPort(host, port));
  url.append(Utf8ToText(kDiscoveryPath));
  return url;
}

void ApplyDiscoveryAnswer(Session& session, const ServiceProfile& profile, TextView answer,
                          DiscoverySource source) {
  // Cut at "|" first, then the pieces at "-": "P-B|7-x-y|H" gives UserPeerIp P, BypassIp B,
  // ServerVersion 7 and the server address H.
  const auto fields = SplitTo5(answer, u"|");
  const auto addresses = SplitTo5(fields[0], u"-");
  session.UserPeerIp = addresses[0];
  session.BypassIp = addresses[1];

  const auto codes = SplitTo5(fields[1], u"-");
  session.ServerVersion = codes[0];
  session.UpdateForced = codes[1] == kForcedUpdateMode;
  session.GameModeOffered = codes[2] == kOffered;

  // "(address)" split at "(" leaves "address)"; the second split drops the ")".
  const auto opened = SplitTo5(fields[3], u"(");
  session.UpdateUrl = SplitTo5(opened[0], u")")[0];
  session.IpChangeOffered = fields[4] == kOffered;

  const Text fallbackHost =
      HostAndPort(profile.FallbackDiscoveryHost, profile.FallbackDiscoveryPort);
  // The roles swap with the source: a fallback host that has just answered becomes the control
  // server, and the address named in the answer is kept for the retry in PostToControlServer.
  if (source == DiscoverySource::Primary) {
    session.ControlServerAddress = fields[2];
    session.FallbackServerAddress = fallbackHost;
  } else {
    session.ControlServerAddress = fallbackHost;
    session.FallbackServerAddress = fields[2];
  }
}

DiscoveryResult RunDiscovery(HttpPort& http, Session& session, const ServiceProfile& profile,
                             const Localizer& localizer) {
  DiscoveryResult result;
  Text answer =
      HttpGetText(http, DiscoveryUrl(profile.PrimaryDiscoveryHost, profile.PrimaryDiscoveryPort));
  DiscoverySource source = DiscoverySource::Primary;
  if (answer.empty()) {
    answer = HttpGetText(
        http, DiscoveryUrl(profile.FallbackDiscoveryHost, profile.FallbackDiscoveryPort));
    source = DiscoverySource::Fallback;
  }
  if (answer.empty()) {
    result.message = kServerBusyMessage.In(localizer);
    return result;
  }
  ApplyDiscoveryAnswer(session, profile, answer, source);
  result.answered = true;
  return result;
}

}  // namespace dezor
