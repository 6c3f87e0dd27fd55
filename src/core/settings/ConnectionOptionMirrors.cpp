/*
 * Carries the options read from the settings over to the values the connection works with, one
 * block at a time. A block's switches are taken together or not at all, while its name or interval
 * is touched only when the option is on. The DNS index and servers are independent of each other,
 * so one can change without the other.
 */
#include "core/settings/ConnectionOptionMirrors.h"

#include "core/base/TextNumber.h"

namespace dezor {

void ApplyConnectionOptionMirrors(const OptionsRead& read, ConnectionOptions& options) {
  // The name and the interval are those the dialog's boxes would show: the
  // stored ones when the option is on, the design ones otherwise.
  const HotKeyOptionsRead& hotKey = read.hotKey;
  // Every optional dereferenced below is checked here, and one missing switch keeps the whole
  // block as it was.
  if (hotKey.complete && hotKey.enabled && hotKey.clearsCache) {
    options.HotKeyEnabled = SwitchOf(*hotKey.enabled);
    // With the hot key off, the earlier name stays in place.
    if (*hotKey.enabled) options.HotKeyName = hotKey.ShownName();
    options.HotKeyClearsCache = SwitchOf(*hotKey.clearsCache);
  }
  const AutoChangeOptionsRead& autoChange = read.autoChange;
  if (autoChange.complete && autoChange.enabled && autoChange.clearsCache) {
    options.AutoChangeEnabled = SwitchOf(*autoChange.enabled);
    // Text that is no whole number clears the interval; it does not keep the earlier one.
    if (*autoChange.enabled) options.AutoChangeSeconds = TextToInt(autoChange.ShownSeconds());
    options.AutoChangeClearsCache = SwitchOf(*autoChange.clearsCache);
  }
  if (read.redial.complete && read.redial.enabled) {
    options.RedialEnabled = SwitchOf(*read.redial.enabled);
    // Redial has no design value to fall back on: when no interval was read, the earlier one
    // stays.
    if (*read.redial.enabled && read.redial.seconds) options.RedialSeconds = TextToInt(*read.redial.seconds);
  }
  if (read.general.complete && read.general.stopLocalNetwork && read.general.minimizeOnConnect) {
    options.StopLocalNetwork = SwitchOf(*read.general.stopLocalNetwork);
    options.MinimizeOnConnect = SwitchOf(*read.general.minimizeOnConnect);
  }
}

void ApplyDnsChoiceMirrors(const DnsOptionsRead& read, Session& session) {
  if (read.index) session.DnsChoice = *read.index;
  if (read.servers) session.DnsServers = *read.servers;
}

}  // namespace dezor
