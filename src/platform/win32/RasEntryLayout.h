#pragma once
// The phonebook entry (RASENTRYA) that carries the engine's entry properties.
#include <windows.h>

#include <ras.h>

#include "core/ports/RasPort.h"

namespace dezor::win32 {

// Fills `entry` (sized and cleared here): a PPP VPN entry over TCP/IP with the
// given device, strategy, server and options, the country of the system's
// locale and no area code, fixed addresses, name servers, idle time-out or
// redial count. Returns 0, or ERROR_INVALID_PARAMETER when a text has no
// exact form in the system code page or does not fit its field.
DWORD BuildRasEntry(const RasEntryProperties& props, RASENTRYA& entry);

}  // namespace dezor::win32
