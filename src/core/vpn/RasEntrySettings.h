#pragma once
// The entry properties the connection engine sets on top of the PPP defaults,
// by connection mode, interface language and routing mode.
#include "core/base/Text.h"
#include "core/l10n/ChineseConverter.h"
#include "core/ports/RasPort.h"

namespace dezor {

// Mode one (PPTP, button `rb_pptp`) and mode two (L2TP, button `rb_lp2p`).
enum class VpnMode { Pptp, L2tp };

// The WAN miniport device of the mode under the name the interface language
// uses: English for language 2, the Chinese name otherwise (converted to
// Traditional for language 3).
Text VpnDeviceName(VpnMode mode, int uiLanguage, const ChineseConverter& converter);

// `DeviceName` and `VpnStrategy` for the mode (PPTP first, or L2TP only).
void ApplyDeviceSettings(RasEntryProperties& props, VpnMode mode, int uiLanguage,
                         const ChineseConverter& converter);
// `DeviceType` "vpn", both preview flags on, the server as the phone number.
void ApplyServerSettings(RasEntryProperties& props, TextView serverAddress);
// Encryption required (optional strength), no alternates, header and software
// compression, every authentication protocol, the custom flag; and in
// game-only mode no remote default gateway, so only the game's routes use the
// tunnel.
void ApplySecuritySettings(RasEntryProperties& props, bool gameOnlyMode);

// The whole entry the engine writes: the PPP defaults with the three groups
// above.
RasEntryProperties EngineEntryProperties(VpnMode mode, int uiLanguage, bool gameOnlyMode,
                                         TextView serverAddress, const ChineseConverter& converter);

}  // namespace dezor
