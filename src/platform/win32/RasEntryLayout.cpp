/*
 * Translates the engine's entry properties into the RASENTRYA structure. BuildRasEntry clears the
 * structure, fills the numeric fields through the small mapping functions and copies the texts
 * last. When a text fails, the numeric fields are already set, so the entry is usable only after a
 * return of 0.
 */
#include "platform/win32/RasEntryLayout.h"

#include <cstring>

#include "platform/win32/Win32AnsiText.h"

namespace dezor::win32 {

namespace {

DWORD EncryptionTypeOf(RasEncryption encryption) {
  switch (encryption) {
    case RasEncryption::None: return ET_None;
    case RasEncryption::Require: return ET_Require;
    case RasEncryption::RequireMax: return ET_RequireMax;
    case RasEncryption::Optional: return ET_Optional;
  }
  // Reached only by a value outside the enumerators, which is treated as Optional.
  return ET_Optional;
}

DWORD VpnStrategyOf(RasVpnStrategy strategy) {
  // Every strategy other than L2tpOnly tries PPTP first.
  return strategy == RasVpnStrategy::L2tpOnly ? VS_L2tpOnly : VS_PptpFirst;
}

DWORD OptionsOf(const RasEntryProperties& props) {
  struct Flag {
    bool on;
    DWORD bit;
  };
  // Each row pairs a property with the option bit it switches on. Header compression is the one
  // inverted row: its bit disables the LCP extensions, so it is set when the property is false.
  const Flag flags[] = {
      {props.ipHeaderCompression, RASEO_IpHeaderCompression},
      {props.remoteDefaultGateway, RASEO_RemoteDefaultGateway},
      {!props.headerCompression, RASEO_DisableLcpExtensions},
      {props.softwareCompression, RASEO_SwCompression},
      {props.requireEncryptedPassword, RASEO_RequireEncryptedPw},
      {props.requireDataEncryption, RASEO_RequireDataEncryption},
      {props.promoteAlternates, RASEO_PromoteAlternates},
      {props.requirePap, RASEO_RequirePAP},
      {props.custom, RASEO_Custom},
      {props.previewPhoneNumber, RASEO_PreviewPhoneNumber},
      {props.previewUserPw, RASEO_PreviewUserPw},
      {props.requireChap, RASEO_RequireCHAP},
      {props.requireMsChap, RASEO_RequireMsCHAP},
      {props.requireMsChap2, RASEO_RequireMsCHAP2},
  };
  DWORD options = 0;
  for (const Flag& flag : flags) {
    if (flag.on) options |= flag.bit;
  }
  return options;
}

// The telephone country code of the system's locale (the country RAS uses
// when an entry asks for none), 1 when the locale has none.
DWORD SystemCountryCode() {
  wchar_t digits[8] = {};
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY, digits, 8) <= 0) return 1;
  DWORD code = 0;
  // Stops at the first character that is not a digit; "49" gives 4, then 4 * 10 + 9 = 49. The
  // zeroed buffer ends the loop.
  for (const wchar_t* c = digits; *c >= L'0' && *c <= L'9'; ++c) code = code * 10 + (*c - L'0');
  return code != 0 ? code : 1;
}

}  // namespace

DWORD BuildRasEntry(const RasEntryProperties& props, RASENTRYA& entry) {
  // Fields not assigned below stay zero, which leaves the area code, fixed addresses and redial
  // settings unset.
  std::memset(&entry, 0, sizeof(entry));
  // RAS reads the size to tell which version of the structure it was given, so it must be set
  // after the clearing.
  entry.dwSize = sizeof(entry);
  entry.dwfOptions = OptionsOf(props);
  entry.dwCountryCode = SystemCountryCode();
  entry.dwCountryID = entry.dwCountryCode;
  entry.dwfNetProtocols = RASNP_Ip;
  entry.dwFramingProtocol = RASFP_Ppp;
  entry.dwType = RASET_Vpn;
  entry.dwEncryptionType = EncryptionTypeOf(props.encryptionType);
  entry.dwVpnStrategy = VpnStrategyOf(props.vpnStrategy);
  // The first text that fails ends the chain, and the fields after it stay empty.
  if (!CopyToAnsiField(props.deviceType, entry.szDeviceType) ||
      !CopyToAnsiField(props.deviceName, entry.szDeviceName) ||
      !CopyToAnsiField(props.localPhoneNumber, entry.szLocalPhoneNumber)) {
    return ERROR_INVALID_PARAMETER;
  }
  return 0;
}

}  // namespace dezor::win32
