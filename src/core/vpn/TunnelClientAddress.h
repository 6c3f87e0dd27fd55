#pragma once
// The tunnel's client-side IPv4 address: the IP projection of the engine's
// connection (the record's handle) as dotted text, empty when it cannot be
// read. The game routes' next hop and the way to the tunnel's adapter.
#include "core/base/Text.h"
#include "core/ports/RasPort.h"
#include "core/vpn/ConnectionRecord.h"

namespace dezor {

inline Text TunnelClientAddress(RasPort& ras, const ConnectionRecord& record) {
  if (record.handle == 0) return {};
  Text address;
  return ras.GetClientIp(record.handle, address) == 0 ? address : Text();
}

}  // namespace dezor
