#pragma once
// The setting mirrors of the connection's own options, from what the settings
// dialog's create step reads (the program loads them at start the same way):
// the IP-change hot key, the automatic IP change with its interval, automatic
// redial with its interval, minimizing to the tray once connected, and
// blocking the local network while disconnected. A block of options that
// could not be read whole leaves its mirrors as they were; an interval that
// is not a whole number is read as none.
#include "core/session/ConnectionOptions.h"
#include "core/session/Session.h"
#include "core/settings/SettingsValues.h"

namespace dezor {

void ApplyConnectionOptionMirrors(const OptionsRead& read, ConnectionOptions& options);

// The DNS block's mirrors: DnsChoice as stored (when it was read) and
// DnsServers as the choice brings them (left as they were for an unknown one).
void ApplyDnsChoiceMirrors(const DnsOptionsRead& read, Session& session);

}  // namespace dezor
