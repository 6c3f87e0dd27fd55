/*
 * Wraps another name server store and logs the old and new value around each write; reads pass
 * straight through.
 */
#include "core/netconfig/LoggedNameServers.h"

namespace dezor {
namespace {

Text Shown(TextView servers) { return servers.empty() ? Text(u"(empty)") : Text(servers); }

}  // namespace

bool LoggedNameServers::WriteNameServer(TextView adapterKey, TextView servers) {
  // Read before the write, since afterwards the old value could no longer be shown in the log
  // line.
  const Text before = servers_.Read(adapterKey).nameServer;
  const bool written = servers_.WriteNameServer(adapterKey, servers);
  const Text change = Shown(before) + u" -> " + Shown(servers);
  if (written) {
    log_.Write(LogLevel::Info, "dns", u"DNS servers of adapter " + Text(adapterKey) + u": " + change);
  } else {
    log_.Write(LogLevel::Warning, "dns", u"DNS servers of adapter " + Text(adapterKey) + u" not written: " + change);
  }
  return written;
}

}  // namespace dezor
