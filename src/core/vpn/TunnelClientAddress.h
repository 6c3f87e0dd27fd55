#pragma once
// The tunnel's client-side IPv4 address: the IP projection of the session's
// connection (RasConnectionHandle) as dotted text, empty when it cannot be
// read. The game routes' next hop and the way to the tunnel's adapter.
#include "core/base/Text.h"
#include "core/ports/RasPort.h"
#include "core/session/Session.h"

namespace dezor {

inline Text TunnelClientAddress(RasPort& ras, const Session& session) {
  if (session.RasConnectionHandle == 0) return {};
  Text address;
  return ras.GetClientIp(session.RasConnectionHandle, address) == 0 ? address : Text();
}

}  // namespace dezor
