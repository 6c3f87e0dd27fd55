#pragma once
// The main window's close step: it undoes what the client changed on the
// machine and ends the process. It runs whenever the main window closes, also
// when the login window was left without a login.
#include "core/ipchange/HotKeyRegistrar.h"
#include "core/ipchange/IpChanger.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"
#include "core/vpn/ConnectionEngine.h"

namespace dezor {

// In order: the selection into the machine key (only when logged in), the hot
// key, the batch test, routes and DNS, the RAS connection and entry, the
// IP changer's schedule and lockout, the tray icon, the two batch files of
// the program folder, the RAS components;
// then the event loop terminates, `state.exitCode` becomes 0 and the process
// ends at once with that code.
void RunMainWindowClose(MainWindowState& state, ClientContext& context,
                        ConnectionEngine& connection, BatchLatencyEngine& batchTest,
                        HotKeyRegistrar& hotKey, IpChanger& ipChanger);

}  // namespace dezor
