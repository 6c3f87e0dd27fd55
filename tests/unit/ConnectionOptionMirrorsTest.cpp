// The connection's option mirrors as the program loads them at start: from the
// user key, each block whole or not at all.
#include <optional>
#include <utility>
#include <vector>

#include "core/settings/ConnectionOptionMirrors.h"
#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

using enum Switch;

// What the mirrors held before the options were read.
constexpr int kSecondsBefore = 99;

struct Mirrors {
  Switch redialEnabled;
  std::optional<int> redialSeconds;
  Switch minimizeOnConnect;
  Switch stopLocalNetwork;

  bool operator==(const Mirrors&) const = default;
};

// The mirrors after the program's start read `stored` from the user key,
// beginning from `before`.
ConnectionOptions Loaded(const std::vector<std::pair<Text, sim::SimValue>>& stored,
                         ConnectionOptions before) {
  const SettingsKeys keys;
  sim::SimRegistry registry;
  sim::SimDataProtection protection{"alice"};
  SettingsStore store{registry, protection};
  for (const auto& [name, value] : stored) registry.Set(keys.user, name, value);
  ApplyConnectionOptionMirrors(store.LoadOptions(), before);
  return before;
}

TEST(ConnectionOptionMirrorsTest, EachBlockOfStoredOptionsSetsItsMirrorsWholeOrNotAtAll) {
  struct Case {
    const char* name;
    std::vector<std::pair<Text, sim::SimValue>> stored;
    Mirrors expected;
  };
  const Case cases[] = {
      {"fresh installation: no redial, minimize on", {}, {Off, kSecondsBefore, On, Off}},
      {"redial on with its interval",
       {{u"redialcheck", Flag(1)}, {u"redialtime", Str(u"45")}},
       {On, 45, On, Off}},
      {"redial off keeps the interval mirror",
       {{u"redialcheck", Flag(0)}, {u"redialtime", Str(u"45")}},
       {Off, kSecondsBefore, On, Off}},
      {"redial on without a stored interval: an empty one",
       {{u"redialcheck", Flag(1)}},
       {On, std::nullopt, On, Off}},
      {"redial on with an interval that is not a whole number: none",
       {{u"redialcheck", Flag(1)}, {u"redialtime", Str(u"4 5")}},
       {On, std::nullopt, On, Off}},
      {"redial on with a negative interval: read as it is",
       {{u"redialcheck", Flag(1)}, {u"redialtime", Str(u"-45")}},
       {On, -45, On, Off}},
      {"a redial flag stored as text: its block is not read whole",
       {{u"redialcheck", Str(u"1")}, {u"redialtime", Str(u"45")}},
       {Unset, kSecondsBefore, On, Off}},
      {"minimize off, stop-local on",
       {{u"taskmincheck", Flag(0)}, {u"stoplocalcheck", Flag(1)}},
       {Off, kSecondsBefore, Off, On}},
      {"a flag stored as text: its block is not read whole",
       {{u"taskmincheck", Str(u"yes")}},
       {Off, kSecondsBefore, Unset, Unset}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionOptions before;
    before.RedialSeconds = kSecondsBefore;
    const ConnectionOptions options = Loaded(c.stored, before);

    EXPECT_EQ((Mirrors{options.RedialEnabled, options.RedialSeconds, options.MinimizeOnConnect,
                       options.StopLocalNetwork}),
              c.expected);
  }
}

struct ChangeMirrors {
  Switch hotKeyEnabled;
  Text hotKeyName;
  Switch hotKeyClearsCache;
  Switch autoChangeEnabled;
  std::optional<int> autoChangeSeconds;
  Switch autoChangeClearsCache;

  bool operator==(const ChangeMirrors&) const = default;
};

TEST(ConnectionOptionMirrorsTest, TheIpChangeBlocksSetTheHotKeyAndTheAutomaticChange) {
  struct Case {
    const char* name;
    std::vector<std::pair<Text, sim::SimValue>> stored;
    ChangeMirrors expected;
  };
  const Case cases[] = {
      {"fresh installation: both off", {}, {Off, u"END", Off, Off, kSecondsBefore, Off}},
      {"both on with their key and interval, clearing the cache",
       {{u"shortcutkeycheck", Flag(1)}, {u"shortcutname", Str(u"F9")}, {u"shortcutdelcheck", Flag(1)},
        {u"aclcheck", Flag(1)}, {u"acltime", Str(u"30")}, {u"acldelcheck", Flag(1)}},
       {On, u"F9", On, On, 30, On}},
      {"off: the stored key and interval are not taken",
       {{u"shortcutkeycheck", Flag(0)}, {u"shortcutname", Str(u"F9")},
        {u"aclcheck", Flag(0)}, {u"acltime", Str(u"30")}},
       {Off, u"END", Off, Off, kSecondsBefore, Off}},
      {"on without a stored key or interval: empty ones",
       {{u"shortcutkeycheck", Flag(1)}, {u"aclcheck", Flag(1)}},
       {On, u"", Off, On, std::nullopt, Off}},
      {"an interval that is not a whole number: none",
       {{u"aclcheck", Flag(1)}, {u"acltime", Str(u"half a minute")}},
       {Off, u"END", Off, On, std::nullopt, Off}},
      {"flags stored as text: neither block is read whole",
       {{u"shortcutkeycheck", Str(u"1")}, {u"aclcheck", Str(u"1")}},
       {Unset, u"END", Unset, Unset, kSecondsBefore, Unset}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionOptions before;
    before.HotKeyName = u"END";
    before.AutoChangeSeconds = kSecondsBefore;
    const ConnectionOptions options = Loaded(c.stored, before);

    EXPECT_EQ((ChangeMirrors{options.HotKeyEnabled, options.HotKeyName, options.HotKeyClearsCache,
                             options.AutoChangeEnabled, options.AutoChangeSeconds,
                             options.AutoChangeClearsCache}),
              c.expected);
  }
}

}  // namespace
}  // namespace dezor
