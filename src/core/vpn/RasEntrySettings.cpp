/*
 * Builds the full property set of one VPN entry, starting from the defaults and layering device,
 * server and security settings over them. Each step writes its own fields, so their order does not
 * matter; the mode, the language and the game-only switch decide what varies.
 */
#include "core/vpn/RasEntrySettings.h"

namespace dezor {

// Language 2 gets the English name, 3 the Chinese literal converted to traditional, and every
// other value the literal unchanged.
Text VpnDeviceName(VpnMode mode, int uiLanguage, const ChineseConverter& converter) {
  const bool pptp = mode == VpnMode::Pptp;
  if (uiLanguage == 2) return pptp ? u"WAN Miniport (PPTP)" : u"WAN Miniport (L2TP)";
  const TextView chinese = pptp ? u"WAN 微型端口 (PPTP)" : u"WAN 微型端口 (L2TP)";
  if (uiLanguage == 3) return converter.ToTraditional(chinese);
  return Text(chinese);
}

void ApplyDeviceSettings(RasEntryProperties& props, VpnMode mode, int uiLanguage,
                         const ChineseConverter& converter) {
  props.deviceName = VpnDeviceName(mode, uiLanguage, converter);
  // PPTP mode may still fall back to another protocol after PPTP fails; L2TP mode tries nothing
  // else.
  props.vpnStrategy = mode == VpnMode::Pptp ? RasVpnStrategy::PptpFirst : RasVpnStrategy::L2tpOnly;
}

void ApplyServerSettings(RasEntryProperties& props, TextView serverAddress) {
  props.deviceType = u"vpn";
  props.previewUserPw = true;
  props.previewPhoneNumber = true;
  // A VPN entry has no number to dial, so this field carries the server's address.
  props.localPhoneNumber = Text(serverAddress);
}

void ApplySecuritySettings(RasEntryProperties& props, bool gameOnlyMode) {
  props.requireDataEncryption = true;
  props.encryptionType = RasEncryption::Optional;
  props.promoteAlternates = false;
  props.headerCompression = true;
  props.requirePap = true;
  props.requireEncryptedPassword = true;
  props.requireChap = true;
  props.requireMsChap = true;
  props.requireMsChap2 = true;
  // Otherwise the PPP default stays: all traffic through the tunnel.
  if (gameOnlyMode) props.remoteDefaultGateway = false;
  props.softwareCompression = true;
  props.custom = true;
}

RasEntryProperties EngineEntryProperties(VpnMode mode, int uiLanguage, bool gameOnlyMode,
                                         TextView serverAddress, const ChineseConverter& converter) {
  RasEntryProperties props;
  ApplyDeviceSettings(props, mode, uiLanguage, converter);
  ApplyServerSettings(props, serverAddress);
  ApplySecuritySettings(props, gameOnlyMode);
  return props;
}

}  // namespace dezor
