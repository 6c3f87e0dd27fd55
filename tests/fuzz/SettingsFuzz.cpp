// Setting values read from the registry: the simulated registry filled from
// the input, then everything the client loads from it (the login values with
// the protected password and the language, the options as the program loads
// them at start and as the settings dialog stores them again, the DNS
// choice, the main window's saved selection against a line catalogue, and
// the service profile's machine-setting overrides).
//
// Input: one value a line, "<key> <name> <type> <value>", the key "u" (the
// user key), "m" (the machine key) or "v" (the service key below it); the
// type "s" a string, "d" a decimal DWORD, "b" hex bytes, "p" hex bytes
// protected for the user, "o" a value of another registry type. "deny <key>"
// makes a key refuse to open, "failwrite <key> <name>" a value refuse writes.
#include <algorithm>
#include <array>

#include "FuzzSupport.h"
#include "core/ipchange/HotKeyNames.h"
#include "core/ipchange/HotKeyRegistrar.h"
#include "core/l10n/LanguageChoice.h"
#include "core/lines/LineCatalogue.h"
#include "core/settings/ServiceProfileOverrides.h"
#include "core/ui/LineSelection.h"
#include "core/ui/MainWindowState.h"
#include "core/ui/SettingsDialogModel.h"
#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/SimHotKeys.h"
#include "support/UiTestBench.h"

namespace {

using namespace dezor;

constexpr char16_t kCatalogue[] =
    u"[华东电信]\n上海电信01 = MTI3LjAuMC4xMQ, 35%, 1, 2\n上海电信02 = x, 62%, 0, 1\n"
    u"[华北联通]\n北京联通01 = y, 10%, 0, 2\n[海外线路]\n";

struct Registry {
  test::UiTestBench& bench;
  bool failures = false;  // a key refuses access or a value refuses writes

  const RegistryKey* Key(std::string_view name) const {
    if (name == "u") return &bench.keys.user;
    if (name == "m") return &bench.keys.machine;
    if (name == "v") return &service;
    return nullptr;
  }
  RegistryKey service = ServiceSettingsKey(bench.keys);
};

std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) break;
    fields.push_back(line.substr(0, space));
    line.remove_prefix(space + 1);
  }
  fields.push_back(line);
  return fields;
}

RegistryBinary HexBytes(std::string_view hex) {
  RegistryBinary bytes;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) break;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::uint32_t Dword(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');  // wraps, as any DWORD may be
  }
  return value;
}

void Fill(Registry& registry, std::string_view input) {
  sim::SimRegistry& sim = registry.bench.registry;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::vector<std::string_view> f = Fields(input.substr(0, end), 4);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (f.size() >= 2 && f[0] == "deny" && registry.Key(f[1])) {
      sim.DenyAccess(*registry.Key(f[1]));
      registry.failures = true;
      continue;
    }
    if (f.size() >= 3 && f[0] == "failwrite" && registry.Key(f[1])) {
      sim.FailWrites(*registry.Key(f[1]), fuzz::FuzzText(f[2]));
      registry.failures = true;
      continue;
    }
    if (f.size() < 4 || !registry.Key(f[0]) || f[1].empty()) continue;
    const RegistryKey& key = *registry.Key(f[0]);
    const Text name = fuzz::FuzzText(f[1]);
    const std::string_view value = f[3];
    if (f[2] == "s") {
      sim.Set(key, name, fuzz::FuzzText(value));
    } else if (f[2] == "d") {
      sim.Set(key, name, Dword(value));
    } else if (f[2] == "b") {
      sim.Set(key, name, HexBytes(value));
    } else if (f[2] == "p") {
      sim.Set(key, name,
              registry.bench.protection.Protect(HexBytes(value)).value_or(RegistryBinary()));
    } else if (f[2] == "o") {
      sim.Set(key, name, sim::OtherTypeValue{Dword(value)});
    }
  }
}

void LoginValues(test::UiTestBench& bench) {
  const LoginValuesRead read = bench.settings.LoadLoginValues();
  if (read.complete) {
    FUZZ_ASSERT(read.savePassword && read.language);
    FUZZ_ASSERT(!*read.savePassword || (read.userName && read.password));
  }
  if (read.password && read.password->form != StoredPasswordForm::Protected &&
      read.password->form != StoredPasswordForm::Clear) {
    FUZZ_ASSERT(read.password->text.empty());
  }
  const LanguageStart start = StartLanguage(read.language.value_or(Text()));
  if (start.selectedIndex) FUZZ_ASSERT(*start.selectedIndex >= 0 && *start.selectedIndex < 3);
  Session session;
  if (const auto applied = ChangeLanguage(session, start.selectedIndex, bench.converter)) {
    FUZZ_ASSERT(applied->uiLanguage >= 1 && applied->uiLanguage <= 3);
  }
}

// The options as the program loads them at start, then confirmed unchanged
// in the dialog: what it stores reads back as it showed.
void Options(test::UiTestBench& bench, bool failures) {
  sim::SimHotKeys keys;
  HotKeyRegistrar hotKey{bench.session, bench.localizer, keys, bench.diagnostics, [](TextView) {}};
  sim::RecordingNetworkChanges network{bench.loop};
  SettingsDialogModel dialog(bench.context, hotKey, network, bench.connection);
  dialog.FormCreate();
  const SettingsDialogState shown = dialog.State();
  const ConnectionOptions& options = bench.session.Options;
  const int dns = shown.CheckedDnsChoice();
  FUZZ_ASSERT(dns >= 0 && dns <= 6);
  FUZZ_ASSERT(keys.registered.size() <= 1);
  if (!keys.registered.empty()) {
    FUZZ_ASSERT(options.HotKeyEnabled == Switch::On && VirtualKeyOf(options.HotKeyName));
  }

  dialog.FormShow();
  dialog.sButton1Click();
  if (!dialog.State().closeRequested || failures) return;
  SettingsDialogModel again(bench.context, hotKey, network, bench.connection);
  again.FormCreate();
  const SettingsDialogState& read = again.State();
  const auto same = [](const CheckBox& a, const CheckBox& b) { return a.checked == b.checked; };
  FUZZ_ASSERT(same(read.shortcutdelcheck, shown.shortcutdelcheck) &&
              same(read.shortcutkeycheck, shown.shortcutkeycheck) &&
              same(read.acldelcheck, shown.acldelcheck) && same(read.aclcheck, shown.aclcheck) &&
              same(read.redialcheck, shown.redialcheck) &&
              same(read.stoplocalcheck, shown.stoplocalcheck) &&
              same(read.taskmincheck, shown.taskmincheck));
  FUZZ_ASSERT(read.acltime.text == shown.acltime.text &&
              read.redialtime.text == shown.redialtime.text);
  FUZZ_ASSERT(read.shortcutname.SelectedText() == shown.shortcutname.SelectedText());
  if (dns != 0) FUZZ_ASSERT(read.CheckedDnsChoice() == dns);
}

// The saved selection of the main window: within its lists, and written back
// as read it reads the same.
void SavedSelection(test::UiTestBench& bench, bool failures) {
  constexpr int kRouteTypes = 4;
  const Text allOther = u"其它所有游戏";
  const MainSelectionRead selection = bench.settings.LoadMainSelection(kRouteTypes, allOther);
  if (selection.routeTypeIndex) {
    FUZZ_ASSERT(*selection.routeTypeIndex >= 0 && *selection.routeTypeIndex < kRouteTypes);
  }
  if (selection.activePage) FUZZ_ASSERT(*selection.activePage == 0 || *selection.activePage == 1);
  const AreaLineIndexesRead indexes = bench.settings.LoadAreaLineIndexes();
  if (indexes.areaIndex) FUZZ_ASSERT(*indexes.areaIndex >= 0);
  if (indexes.lineIndex) FUZZ_ASSERT(*indexes.lineIndex >= 0);

  // The boxes restored from a catalogue select an item of theirs or none.
  MainWindowState state;
  bench.session.LineCatalogue = ParseCatalogue(kCatalogue);
  struct : BatchTestStatus {
    bool Running() const override { return false; }
  } noBatchTest;
  LineSelection lines(state, bench.context, noBatchTest);
  lines.RebuildAreaLists();
  for (const ComboBox* box : {&state.AreaTxt2, &state.IPAddrTxt}) {
    if (box->selected) {
      FUZZ_ASSERT(*box->selected >= 0 &&
                  static_cast<std::size_t>(*box->selected) < box->items.size());
    }
  }

  if (!selection.complete || !indexes.complete || failures) return;
  const dezor::MainSelection written{*indexes.areaIndex,
                                     *indexes.lineIndex,
                                     *selection.activePage,
                                     selection.routeTypeIndex.value_or(-1),
                                     selection.gameAreaInfo.value_or(Text()),
                                     selection.gameNameInfo.value_or(Text()),
                                     selection.gameClassInfo.value_or(Text())};
  FUZZ_ASSERT(bench.settings.SaveMainSelection(written));
  const MainSelectionRead again = bench.settings.LoadMainSelection(kRouteTypes, allOther);
  FUZZ_ASSERT(again.complete && again.activePage == selection.activePage);
  // The first list is stored as "0", which restores it only beside the
  // all-other-games caption. Read from another text naming 0 ("00", "-0")
  // with other captions, it is restored once and then no more.
  if (selection.routeTypeIndex == 0 && selection.gameNameInfo != allOther) {
    FUZZ_ASSERT(!again.routeTypeIndex);
  } else {
    FUZZ_ASSERT(again.routeTypeIndex == selection.routeTypeIndex &&
                again.gameAreaInfo == selection.gameAreaInfo &&
                again.gameNameInfo == selection.gameNameInfo &&
                again.gameClassInfo == selection.gameClassInfo);
  }
  const AreaLineIndexesRead indexesAgain = bench.settings.LoadAreaLineIndexes();
  FUZZ_ASSERT(indexesAgain.areaIndex == indexes.areaIndex &&
              indexesAgain.lineIndex == indexes.lineIndex);
}

// Overrides only ever give host names of host characters and ports of 1 to 65535.
void Profile(test::UiTestBench& bench, const Registry& registry) {
  const ServiceProfileRead read = LoadServiceProfile(bench.registry, bench.keys);
  const ServiceProfile& p = read.profile;
  for (const Text* host : {&p.PrimaryDiscoveryHost, &p.FallbackDiscoveryHost, &p.BannerHost,
                           &p.ProductWebSite, &p.AccountFormHost}) {
    FUZZ_ASSERT(!host->empty());
    for (const char16_t c : *host) {
      FUZZ_ASSERT((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                  (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_');
    }
  }
  for (const std::uint16_t port :
       {p.PrimaryDiscoveryPort, p.FallbackDiscoveryPort, p.BannerPort, p.AccountFormPort}) {
    FUZZ_ASSERT(port != 0);
  }
  SimulatedNetworkRequested(bench.registry, bench.keys);
  SimulatedDropSeconds(bench.registry, bench.keys);
  // Only a DWORD 0 switches the health echoes off.
  if (!HealthProbingEnabled(bench.registry, bench.keys)) {
    const auto stored = bench.registry.Get(registry.service, kHealthProbingValue);
    FUZZ_ASSERT(stored && *stored == sim::SimValue(std::uint32_t{0}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::UiTestBench bench;
  Registry registry{bench};
  Fill(registry, fuzz::Bytes(data, size));
  LoginValues(bench);
  Profile(bench, registry);
  SavedSelection(bench, registry.failures);
  Options(bench, registry.failures);
  return 0;
}
