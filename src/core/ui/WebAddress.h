#pragma once
// Which addresses the client hands to the shell or to an embedded browser.
//
// Addresses that come from the control server (the update download, the help
// and news pages) must not make the shell start an arbitrary program or open a
// local file: only web addresses are opened. An address qualifies when
//   - it starts with "http://" or "https://" (letter case ignored),
//   - the host after the scheme is not empty (a user part before "@" and a port
//     after ":" do not count as host),
//   - it holds no control character (codes 0-31, 127-159) and no double quote,
//     which could end the quoting of the address on a handler's command line.
// Anything else is not opened at all.
#include "core/base/Text.h"
#include "core/ports/ShellPort.h"
#include "core/ui/ControlState.h"

namespace dezor {

bool IsOpenableWebAddress(TextView address);

// Opens `address` through the shell when it qualifies. False when it does not
// qualify or the shell could not open it.
bool OpenWebAddress(ShellPort& shell, TextView address);

// Navigates `browser` to `address` when it qualifies; otherwise the browser
// keeps its page. False when it does not qualify.
bool NavigateToWebAddress(Browser& browser, TextView address);

}  // namespace dezor
