/*
 * Moves the client's settings between typed structs and the registry, opening a fresh
 * RegistryBlock for each guarded group. A load fills its result step by step, returns it as it
 * stands at the first failure and sets the completion flag last, so callers can tell a partial
 * result from a whole one. Some values are read only if an earlier one calls for them, which makes
 * the read order part of the behaviour. A save stops at its first failed write and does not undo
 * the writes before it.
 */
#include "core/settings/SettingsStore.h"

#include <cstdint>
#include <utility>

#include "core/base/TextNumber.h"
#include "core/settings/RegistryBlock.h"

namespace dezor {

namespace {

// A decimal number as the settings store it: an optional "-" and 1 to 10
// digits within the 32-bit range. nullopt for any other text.
std::optional<int> ParseDecimal(TextView text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++i;
  // Refuses both an empty text and a lone "-". Ten digits at most also keep the sum far inside 64
  // bits, so the range check can wait until the loop is done.
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
  }
  // The sign must be applied before the range check: "-2147483648" fits, while "2147483648" does
  // not.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// Compares the text, not the number: "-2" is not caught here, so callers that parse it must handle
// negative results themselves.
bool NothingStored(TextView stored) { return stored.empty() || stored == setting::kNothingStored; }

// A stored list index: 0 when nothing is stored, and also for a negative number,
// which selects nothing; nullopt for a text that is not a number.
std::optional<int> StoredIndex(TextView stored) {
  if (NothingStored(stored)) return 0;
  const std::optional<int> number = ParseDecimal(stored);
  if (!number) return std::nullopt;
  return *number < 0 ? 0 : *number;
}

// Exactly one character is required, so "02" and "10" are not choices.
bool IsServerListChoice(TextView index) {
  return index.size() == 1 && index[0] >= u'2' && index[0] <= u'6';
}

}  // namespace

// The registry and the protection port are held by reference and must outlive the store; the keys
// are its own.
SettingsStore::SettingsStore(RegistryPort& registry, DataProtectionPort& protection,
                             SettingsKeys keys)
    : registry_(registry), protection_(protection), keys_(std::move(keys)) {}

LoginValuesRead SettingsStore::LoadLoginValues() {
  LoginValuesRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;

  const std::optional<bool> savePassword = block.ReadFlag(setting::kSavePassword);
  // An empty optional means the read failed. A stored false goes on, skips the name and password,
  // and can still end complete.
  if (!savePassword) return read;
  read.savePassword = *savePassword;

  if (*savePassword) {
    std::optional<Text> userName = block.ReadText(setting::kUserName);
    if (!userName) return read;
    read.userName = std::move(*userName);

    // Read as a raw value because a password may be stored in more than one registry type;
    // ReadStoredPassword sorts them out.
    const RegistryBlock::Read stored = block.ReadValue(setting::kPassword);
    if (!stored.ok) return read;
    read.password = ReadStoredPassword(stored.value, protection_);
    if (!read.password) return read;  // a value of a type no password is stored as
  }

  std::optional<Text> language = block.ReadText(setting::kSaveLang);
  if (!language) return read;
  read.language = std::move(*language);
  read.complete = true;
  return read;
}

bool SettingsStore::SaveLoginValues(const LoginValuesToSave& values) {
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return false;
  if (!block.WriteFlag(setting::kSavePassword, values.savePassword)) return false;
  if (!block.WriteFlag(setting::kSaveAutoDial, values.saveAutoDial)) return false;
  if (!block.WriteText(setting::kSaveLang, DecimalText(values.languageIndex))) return false;
  // Without remembering, the stored name and password are not touched; LoadLoginValues skips them
  // while the flag is false.
  if (!values.savePassword) return true;
  if (!block.WriteText(setting::kUserName, values.userName)) return false;
  // Writing the protected form also replaces a password an earlier version
  // stored in the clear.
  const std::optional<RegistryBinary> protectedPassword =
      ProtectPassword(values.password, protection_);
  // The flags, the language and the user name are already written at this point, so false can mean
  // a partly stored login.
  if (!protectedPassword) return false;
  return block.WriteBinary(setting::kPassword, *protectedPassword);
}

// Each loader opens its own block, so a failure in one group does not keep the others from being
// read.
OptionsRead SettingsStore::LoadOptions() {
  OptionsRead read;
  read.dns = LoadDnsOptions();
  read.hotKey = LoadHotKeyOptions();
  read.autoChange = LoadAutoChangeOptions();
  read.redial = LoadRedialOptions();
  read.general = LoadGeneralOptions();
  return read;
}

DnsOptionsRead SettingsStore::LoadDnsOptions() {
  DnsOptionsRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  std::optional<Text> index = block.ReadText(setting::kSelectDnsIndex);
  if (!index) return read;
  read.index = std::move(*index);
  // An empty text says that the choice has no servers, which differs from nullopt. An index such
  // as "7" matches neither branch: the servers stay nullopt, yet the read still completes.
  if (read.index->empty() || *read.index == u"1") {
    read.servers = Text();
  } else if (IsServerListChoice(*read.index)) {
    std::optional<Text> servers = block.ReadText(setting::kSelectDnsValue);
    if (!servers) return read;
    read.servers = std::move(*servers);
  }
  read.complete = true;
  return read;
}

HotKeyOptionsRead SettingsStore::LoadHotKeyOptions() {
  HotKeyOptionsRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  read.clearsCache = block.ReadFlag(setting::kShortcutDelCheck);
  if (!read.clearsCache) return read;
  read.enabled = block.ReadFlag(setting::kShortcutKeyCheck);
  if (!read.enabled) return read;
  // When disabled, the name stays nullopt in a complete result, and ShownName then falls back to
  // the design text.
  if (*read.enabled) {
    read.name = block.ReadText(setting::kShortcutName);
    if (!read.name) return read;
  }
  read.complete = true;
  return read;
}

AutoChangeOptionsRead SettingsStore::LoadAutoChangeOptions() {
  AutoChangeOptionsRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  read.clearsCache = block.ReadFlag(setting::kAclDelCheck);
  if (!read.clearsCache) return read;
  read.enabled = block.ReadFlag(setting::kAclCheck);
  if (!read.enabled) return read;
  // The seconds are kept as text and not checked here, so the caller must be ready for an empty or
  // non-numeric one.
  if (*read.enabled) {
    read.seconds = block.ReadText(setting::kAclTime);
    if (!read.seconds) return read;
  }
  read.complete = true;
  return read;
}

RedialOptionsRead SettingsStore::LoadRedialOptions() {
  RedialOptionsRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  read.enabled = block.ReadFlag(setting::kRedialCheck);
  if (!read.enabled) return read;
  // A disabled redial is a complete read too; its seconds stay nullopt and ShownSeconds supplies
  // "30".
  if (*read.enabled) {
    read.seconds = block.ReadText(setting::kRedialTime);
    if (!read.seconds) return read;
  }
  read.complete = true;
  return read;
}

GeneralOptionsRead SettingsStore::LoadGeneralOptions() {
  GeneralOptionsRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  read.stopLocalNetwork = block.ReadFlag(setting::kStopLocalCheck);
  if (!read.stopLocalNetwork) return read;
  // The one flag that is on when it has never been stored.
  const std::optional<bool> exists = block.ValueExists(setting::kTaskMinCheck);
  if (!exists) return read;
  // A plain flag read would not tell a missing value from a stored false, so existence is asked
  // first and true is filled in.
  read.minimizeOnConnect = *exists ? block.ReadFlag(setting::kTaskMinCheck) : true;
  if (!read.minimizeOnConnect) return read;
  read.complete = true;
  return read;
}

// The index is written first; if that fails, the servers are not attempted.
bool SettingsStore::SaveDnsChoice(TextView index, TextView servers) {
  RegistryBlock block(registry_, keys_.user);
  return block.OpenOrCreate() && block.WriteText(setting::kSelectDnsIndex, index) &&
         block.WriteText(setting::kSelectDnsValue, servers);
}

OptionsSaved SettingsStore::SaveOptions(const OptionsToSave& options) {
  OptionsSaved saved;
  {
    // Each group has its own scope and block, so a failed write here doesn't stop the two groups
    // below.
    RegistryBlock block(registry_, keys_.user);
    saved.hotKey = block.OpenOrCreate() &&
                   block.WriteFlag(setting::kShortcutDelCheck, options.hotKeyClearsCache) &&
                   block.WriteFlag(setting::kShortcutKeyCheck, options.hotKeyEnabled) &&
                   block.WriteText(setting::kShortcutName, options.hotKeyName);
  }
  {
    // The two general flags are written with the automatic change values, although
    // LoadGeneralOptions reads them separately. The autoChange result therefore answers for both.
    RegistryBlock block(registry_, keys_.user);
    saved.autoChange = block.OpenOrCreate() &&
                       block.WriteFlag(setting::kTaskMinCheck, options.minimizeOnConnect) &&
                       block.WriteFlag(setting::kStopLocalCheck, options.stopLocalNetwork) &&
                       block.WriteFlag(setting::kAclDelCheck, options.autoChangeClearsCache) &&
                       block.WriteFlag(setting::kAclCheck, options.autoChangeEnabled) &&
                       block.WriteText(setting::kAclTime, options.autoChangeSeconds);
  }
  {
    RegistryBlock block(registry_, keys_.user);
    saved.redial = block.OpenOrCreate() &&
                   block.WriteFlag(setting::kRedialCheck, options.redialEnabled) &&
                   block.WriteText(setting::kRedialTime, options.redialSeconds);
  }
  return saved;
}

DnsChoiceRead SettingsStore::LoadDnsChoice() {
  DnsChoiceRead read;
  RegistryBlock block(registry_, keys_.user);
  if (!block.OpenOrCreate()) return read;
  read.choice = block.ReadText(setting::kSelectDnsIndex);
  if (!read.choice) return read;
  // Unlike LoadDnsOptions, any index other than empty or "1" brings the stored servers, so "7"
  // reads them here.
  if (read.choice->empty() || *read.choice == u"1") {
    read.servers = Text();
  } else {
    read.servers = block.ReadText(setting::kSelectDnsValue);
    if (!read.servers) return read;
  }
  read.complete = true;
  return read;
}

// Works in three steps: decide whether a game list can be restored, read its captions if so, then
// read the active tab. A list that can't be restored is no failure, and the tab is still read.
MainSelectionRead SettingsStore::LoadMainSelection(int routeTypeCount, TextView allOtherGamesText) {
  MainSelectionRead read;
  RegistryBlock block(registry_, keys_.machine);
  if (!block.OpenOrCreate()) return read;

  const std::optional<Text> routeType = block.ReadText(setting::kRouteType);
  if (!routeType) return read;
  // A stored game list within the current list restores the game; a negative
  // number names no list.
  std::optional<int> restoreIndex;
  if (!NothingStored(*routeType) && *routeType != u"0") {
    const std::optional<int> number = ParseDecimal(*routeType);
    if (!number) return read;
    // With five lists, "3" restores index 3, while "7" or "-2" restores nothing and the step goes
    // on.
    if (*number >= 0 && *number < routeTypeCount) restoreIndex = *number;
  }
  // The all-other-games choice is the first list and is stored as "0".
  if (!restoreIndex) {
    const std::optional<Text> gameName = block.ReadText(setting::kGameNameInfo);
    if (!gameName) return read;
    // A stored "0" counts only if the stored name equals the caption passed in; a caption saved in
    // another language does not match, and no game is restored.
    if (*gameName == allOtherGamesText && *routeType == u"0") restoreIndex = 0;
  }
  if (restoreIndex) {
    // Set before the captions are read, so a failed caption read leaves the index without all of
    // its captions.
    read.routeTypeIndex = *restoreIndex;
    // Each pair joins a value name to the result member it fills, in reading order; members after
    // a failed read stay nullopt.
    for (auto [name, caption] : {std::pair{setting::kGameAreaInfo, &read.gameAreaInfo},
                                 std::pair{setting::kGameNameInfo, &read.gameNameInfo},
                                 std::pair{setting::kGameClassInfo, &read.gameClassInfo}}) {
      std::optional<Text> stored = block.ReadText(name);
      if (!stored) return read;
      *caption = NothingStored(*stored) ? Text() : std::move(*stored);
    }
  }

  const std::optional<Text> appType = block.ReadText(setting::kAppType);
  if (!appType) return read;
  int page = 0;
  if (!NothingStored(*appType)) {
    const std::optional<int> number = ParseDecimal(*appType);
    if (!number) return read;
    // Only 0 and 1 name a tab. Other numbers, such as "5" or "-3", fall back to page 0, while a
    // text that is no number ends the step.
    if (*number >= 0 && *number < 2) page = *number;
  }
  read.activePage = page;
  read.complete = true;
  return read;
}

AreaLineIndexesRead SettingsStore::LoadAreaLineIndexes() {
  AreaLineIndexesRead read;
  RegistryBlock block(registry_, keys_.machine);
  if (!block.OpenOrCreate()) return read;
  const std::optional<Text> area = block.ReadText(setting::kAreaIndex);
  if (!area) return read;
  // A text such as "abc" gives nullopt and ends the step before the line is read; "-5" becomes 0.
  read.areaIndex = StoredIndex(*area);
  if (!read.areaIndex) return read;
  const std::optional<Text> line = block.ReadText(setting::kLineIndex);
  if (!line) return read;
  read.lineIndex = StoredIndex(*line);
  if (!read.lineIndex) return read;
  read.complete = true;
  return read;
}

// An index of -1 is written like any other number, and its text is the marker that the loaders
// take for nothing stored.
bool SettingsStore::SaveMainSelection(const MainSelection& selection) {
  RegistryBlock block(registry_, keys_.machine);
  return block.OpenOrCreate() &&
         block.WriteText(setting::kAreaIndex, DecimalText(selection.areaIndex)) &&
         block.WriteText(setting::kLineIndex, DecimalText(selection.lineIndex)) &&
         block.WriteText(setting::kAppType, DecimalText(selection.activePage)) &&
         block.WriteText(setting::kRouteType, DecimalText(selection.routeTypeIndex)) &&
         block.WriteText(setting::kGameAreaInfo, selection.gameAreaInfo) &&
         block.WriteText(setting::kGameNameInfo, selection.gameNameInfo) &&
         block.WriteText(setting::kGameClassInfo, selection.gameClassInfo);
}

}  // namespace dezor
