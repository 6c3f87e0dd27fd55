/*
 * Builds the service profile by laying registry overrides over the built-in values, and reads
 * three separate switches from the same subkey. Two tables tie each value name to a profile
 * member; LoadServiceProfile walks the texts, then the ports, and checks each value before
 * assigning it. A refused value adds its name to the result and leaves its member alone, so the
 * other overrides still apply. The switches bypass the tables, and each falls back to a fixed
 * answer when it can't be read as a 32-bit integer.
 */
#include "core/settings/ServiceProfileOverrides.h"

#include <array>
#include <optional>
#include <variant>

namespace dezor {

namespace {

// Selects the rule in AcceptableText: Secret refuses only control characters, while Host accepts
// nothing beyond ASCII letters, digits, dot, hyphen and underscore.
enum class TextKind { Secret, Host };

struct TextOverride {
  TextView name;
  Text ServiceProfile::*field;
  TextKind kind;
};

struct PortOverride {
  TextView name;
  std::uint16_t ServiceProfile::*field;
};

// A text member can be overridden only through a row here. The name is both the registry value
// looked up and the entry reported when the value is refused.
constexpr std::array kTextOverrides = {
    TextOverride{u"userdigestsalt", &ServiceProfile::UserDigestSalt, TextKind::Secret},
    TextOverride{u"passworddigestsalt", &ServiceProfile::PasswordDigestSalt, TextKind::Secret},
    TextOverride{u"checkdigestsalta", &ServiceProfile::CheckDigestSaltA, TextKind::Secret},
    TextOverride{u"checkdigestsaltb", &ServiceProfile::CheckDigestSaltB, TextKind::Secret},
    TextOverride{u"checkcodesalt", &ServiceProfile::CheckCodeSalt, TextKind::Secret},
    TextOverride{u"useaccountreply", &ServiceProfile::UseAccountReply, TextKind::Secret},
    TextOverride{u"issuedcredentialseparator", &ServiceProfile::IssuedCredentialSeparator,
                 TextKind::Secret},
    TextOverride{u"accountnameseparator", &ServiceProfile::AccountNameSeparator, TextKind::Secret},
    TextOverride{u"onlinelimitreply", &ServiceProfile::OnlineLimitReply, TextKind::Secret},
    TextOverride{u"primarydiscoveryhost", &ServiceProfile::PrimaryDiscoveryHost, TextKind::Host},
    TextOverride{u"fallbackdiscoveryhost", &ServiceProfile::FallbackDiscoveryHost, TextKind::Host},
    TextOverride{u"bannerhost", &ServiceProfile::BannerHost, TextKind::Host},
    TextOverride{u"productwebsite", &ServiceProfile::ProductWebSite, TextKind::Host},
    TextOverride{u"accountformhost", &ServiceProfile::AccountFormHost, TextKind::Host},
};

constexpr std::array kPortOverrides = {
    PortOverride{u"primarydiscoveryport", &ServiceProfile::PrimaryDiscoveryPort},
    PortOverride{u"fallbackdiscoveryport", &ServiceProfile::FallbackDiscoveryPort},
    PortOverride{u"bannerport", &ServiceProfile::BannerPort},
    PortOverride{u"accountformport", &ServiceProfile::AccountFormPort},
};

constexpr std::size_t kMaxTextLength = 255;

// Colon and slash are excluded, so a host can't carry a port or a path: "server:80" is refused
// whole, not cut at the colon.
bool IsHostCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'.' || c == u'-' || c == u'_';
}

bool AcceptableText(TextView text, TextKind kind) {
  if (text.empty() || text.size() > kMaxTextLength) return false;
  for (char16_t c : text) {
    if (kind == TextKind::Host ? !IsHostCharacter(c) : (c < 0x20 || c == 0x7F)) return false;
  }
  return true;
}

std::optional<std::uint16_t> PortFrom(const RegistryValue& value) {
  std::uint32_t number = 0;
  if (const auto* dword = std::get_if<std::uint32_t>(&value)) {
    number = *dword;
  } else if (const auto* text = std::get_if<Text>(&value)) {
    // Five digits at most keep the sum at or below 99999, so it can't overflow. "08000" gives
    // 8000, while "65536" passes here and fails the range check below.
    if (text->empty() || text->size() > 5) return std::nullopt;
    for (char16_t c : *text) {
      if (c < u'0' || c > u'9') return std::nullopt;
      number = number * 10 + (c - u'0');
    }
  } else {
    return std::nullopt;
  }
  if (number == 0 || number > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

}  // namespace

// Extending a copy of the machine key keeps its root and its 32-bit view.
RegistryKey ServiceSettingsKey(const SettingsKeys& keys) {
  RegistryKey key = keys.machine;
  key.path += u"\\service";
  return key;
}

ServiceProfileRead LoadServiceProfile(RegistryPort& registry, const SettingsKeys& keys) {
  ServiceProfileRead read;
  const RegistryKey key = ServiceSettingsKey(keys);
  if (!registry.KeyExists(key)) return read;

  // Separates absent from unusable: an absent value gives nullopt and is skipped, while one of an
  // unsupported type is returned without content, so the loops below list it as rejected.
  auto stored = [&](TextView name) -> std::optional<RegistryRead> {
    RegistryRead value = registry.ReadValue(key, name);
    if (!value.keyOpened || (!value.value && !value.unsupportedType)) return std::nullopt;
    return value;
  };

  for (const TextOverride& entry : kTextOverrides) {
    const std::optional<RegistryRead> value = stored(entry.name);
    if (!value) continue;
    const Text* text = value->value ? std::get_if<Text>(&*value->value) : nullptr;
    if (text && AcceptableText(*text, entry.kind)) {
      // Member access binds before the pointer-to-member operator, so this assigns the profile
      // member that the row points to.
      read.profile.*entry.field = *text;
    } else {
      read.rejected.emplace_back(entry.name);
    }
  }
  for (const PortOverride& entry : kPortOverrides) {
    const std::optional<RegistryRead> value = stored(entry.name);
    if (!value) continue;
    const std::optional<std::uint16_t> port = value->value ? PortFrom(*value->value) : std::nullopt;
    if (port) {
      read.profile.*entry.field = *port;
    } else {
      read.rejected.emplace_back(entry.name);
    }
  }
  return read;
}

// Only an integer counts: the text "1" leaves the simulation off.
bool SimulatedNetworkRequested(RegistryPort& registry, const SettingsKeys& keys) {
  const RegistryRead value = registry.ReadValue(ServiceSettingsKey(keys), kSimulatedNetworkValue);
  if (!value.keyOpened || !value.value) return false;
  const auto* flag = std::get_if<std::uint32_t>(&*value.value);
  return flag && *flag != 0;
}

std::uint32_t SimulatedDropSeconds(RegistryPort& registry, const SettingsKeys& keys) {
  const RegistryRead value =
      registry.ReadValue(ServiceSettingsKey(keys), kSimulatedDropSecondsValue);
  if (!value.keyOpened || !value.value) return 0;
  const auto* seconds = std::get_if<std::uint32_t>(&*value.value);
  return seconds ? *seconds : 0;
}

// The default is reversed here: a missing key, a missing value or a text gives true, and only a
// stored integer 0 gives false.
bool HealthProbingEnabled(RegistryPort& registry, const SettingsKeys& keys) {
  const RegistryRead value = registry.ReadValue(ServiceSettingsKey(keys), kHealthProbingValue);
  if (!value.keyOpened || !value.value) return true;
  const auto* flag = std::get_if<std::uint32_t>(&*value.value);
  return !flag || *flag != 0;
}

}  // namespace dezor
