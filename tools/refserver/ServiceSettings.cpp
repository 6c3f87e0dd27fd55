/*
 * Holds the service-wide values and checks each one before it is stored. Set is the one place that
 * knows the keys and their rules; FromIni starts from the defaults, passes every [service] entry
 * through it and reports a refusal with the entry's line. A refused value leaves the settings as
 * they were.
 */
#include "refserver/ServiceSettings.h"

namespace dezor::refserver {

namespace {

// The discovery answer joins its codes with "-" and its fields with "|", so
// a value holding either would change the answer's shape.
bool FitsDiscoveryField(std::string_view value) {
  // "2-2" is refused because it would add a code to the answer; an empty value passes.
  return value.find_first_of("|-\r\n") == std::string_view::npos;
}

}  // namespace

bool ServiceSettings::Set(std::string_view key, std::string_view value, std::string& error) {
  std::string* target = nullptr;
  if (EqualsIgnoreCase(key, "version")) target = &version;
  if (EqualsIgnoreCase(key, "updatemode")) target = &updateMode;
  if (EqualsIgnoreCase(key, "gamemode")) target = &gameMode;
  if (EqualsIgnoreCase(key, "ipchange")) target = &ipChange;
  if (EqualsIgnoreCase(key, "bypassip")) target = &bypassIp;
  // The five text settings share one check; a null target means the key is none of them.
  if (target != nullptr) {
    if (!FitsDiscoveryField(value)) {
      error = std::string(key) + " may not contain \"|\", \"-\" or a line break";
      return false;
    }
    *target = std::string(value);
    return true;
  }
  if (EqualsIgnoreCase(key, "updateurl")) {
    // Unlike the fields above, an address may hold "-", as dezor-setup.htm does.
    if (value.find_first_of("|()\r\n") != std::string_view::npos) {
      error = "updateurl may not contain \"|\", \"(\", \")\" or a line break";
      return false;
    }
    updateUrl = std::string(value);
    return true;
  }
  if (EqualsIgnoreCase(key, "registration")) {
    if (EqualsIgnoreCase(value, "open") || EqualsIgnoreCase(value, "closed")) {
      registrationOpen = EqualsIgnoreCase(value, "open");
      return true;
    }
    error = "registration must be open or closed";
    return false;
  }
  error = "unknown setting \"" + std::string(key) + "\"";
  return false;
}

ServiceSettings ServiceSettings::FromIni(const IniFile& file) {
  ServiceSettings settings;
  for (const IniSection& section : file.sections) {
    if (!EqualsIgnoreCase(section.name, "service")) {
      if (section.entries.empty() && section.name.empty()) continue;
      file.Fail(section.line, "unknown section [" + section.name + "]");
    }
    // Keys that are absent keep their defaults, and of a repeated key the last entry wins.
    for (const IniEntry& entry : section.entries) {
      std::string error;
      if (!settings.Set(entry.key, entry.value, error)) file.Fail(entry.line, error);
    }
  }
  return settings;
}

}  // namespace dezor::refserver
