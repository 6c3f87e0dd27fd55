#pragma once
// Service discovery: before every login attempt the client asks a discovery
// host which control server to use. The answer is one line of five "|" fields:
//
//   F1  public address "-" bypass address   -> UserPeerIp, BypassIp
//   F2  version "-" update mode "-" game    -> ServerVersion, UpdateForced (mode "3"),
//                                              GameModeOffered ("2")
//   F3  control server "host:port"          -> by the address rule below
//   F4  "(" download address ")"            -> UpdateUrl
//   F5  feature code                        -> IpChangeOffered ("2")
//
// Address rule: an answer of the primary host makes F3 the control server and
// the fallback discovery host the fallback; an answer of the fallback host makes
// itself the control server and F3 the fallback.
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"

namespace dezor {

inline constexpr char kDiscoveryPath[] = "/sysadmin/useradmin/netcheckzelvo21.php";
// The update mode that forces the download, and the code of an offered feature.
inline constexpr TextView kForcedUpdateMode = u"3";
inline constexpr TextView kOffered = u"2";

enum class DiscoverySource { Primary, Fallback };

// "http://" + host + ":" + port + the discovery path.
Text DiscoveryUrl(TextView host, std::uint16_t port);

// Overwrites every discovery value and both server addresses from `answer`.
// Nothing is rejected: a missing field leaves its values empty.
void ApplyDiscoveryAnswer(Session& session, const ServiceProfile& profile, TextView answer,
                          DiscoverySource source);

struct DiscoveryResult {
  bool answered = false;
  // When no host answered: the message to show before the status line is hidden.
  Text message;
};

// Asks the primary discovery host, and the fallback host when the primary gives
// no answer or an empty one; applies the first non-empty answer. The login
// window shows `kConnectingMessage` before calling this.
DiscoveryResult RunDiscovery(HttpPort& http, Session& session, const ServiceProfile& profile,
                             const Localizer& localizer);

}  // namespace dezor
