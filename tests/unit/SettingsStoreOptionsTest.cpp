// The connection options of the user key as the settings dialog loads and
// confirms them, and the DNS choice read by the main window's set-up.
#include <functional>

#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

// Raw fields and shown texts differ on purpose. With nothing stored the hot key has no name, yet
// ShownName gives "F6"; the DNS index is a present but empty text, which CheckedOption turns into
// "1".
TEST_F(SettingsStoreTest, FreshInstallationHasDefaultOptions) {
  const OptionsRead read = store_.LoadOptions();

  EXPECT_TRUE(read.dns.complete);
  EXPECT_EQ(read.dns.index, Text());
  EXPECT_EQ(read.dns.CheckedOption(), u"1");  // keep the system's DNS
  EXPECT_EQ(read.dns.servers, Text());

  EXPECT_TRUE(read.hotKey.complete);
  EXPECT_EQ(read.hotKey.enabled, false);
  EXPECT_EQ(read.hotKey.clearsCache, false);
  EXPECT_FALSE(read.hotKey.name);
  EXPECT_EQ(read.hotKey.ShownName(), u"F6");

  EXPECT_TRUE(read.autoChange.complete);
  EXPECT_EQ(read.autoChange.enabled, false);
  EXPECT_EQ(read.autoChange.clearsCache, false);
  EXPECT_EQ(read.autoChange.ShownSeconds(), u"180");

  EXPECT_TRUE(read.redial.complete);
  EXPECT_EQ(read.redial.enabled, false);
  EXPECT_EQ(read.redial.ShownSeconds(), u"30");

  EXPECT_TRUE(read.general.complete);
  EXPECT_EQ(read.general.stopLocalNetwork, false);
  EXPECT_EQ(read.general.minimizeOnConnect, true);

  // The main window's set-up reads the same two values through its own load, which reports a
  // missing choice as an empty text and leaves the mapping to "1" to others.
  const DnsChoiceRead choice = store_.LoadDnsChoice();
  EXPECT_TRUE(choice.complete);
  EXPECT_EQ(choice.choice, Text());
  EXPECT_EQ(choice.servers, Text());
}

// This flag is on when missing, unlike the hot key, automatic change and redial flags, which are
// then off. A stored value decides by itself: 0 is off, while 1 and 7 are both on.
TEST_F(SettingsStoreTest, MinimizeOnConnectIsOnOnlyWhileNeverStored) {
  struct Case {
    std::optional<std::uint32_t> stored;
    bool expected;
  };
  for (const Case& c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{7, true}}) {
    SCOPED_TRACE(c.stored ? static_cast<int>(*c.stored) : -1);
    registry_.Clear();
    if (c.stored) SetUser(setting::kTaskMinCheck, Flag(*c.stored));
    const GeneralOptionsRead read = store_.LoadOptions().general;
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.minimizeOnConnect, c.expected);
  }
}

// The texts behind the hot key, automatic change and redial are read only while
// their option is on; otherwise the box keeps the dialog's design text.
TEST_F(SettingsStoreTest, OptionTextsAreReadOnlyWhileTheirOptionIsOn) {
  // The last three fields are the texts expected in the dialog. A text missing while its option is
  // on shows as empty; the design text, such as "F6", does not step in, so "on, texts missing"
  // expects three empty boxes.
  struct Case {
    const char* what;
    std::uint32_t flag;  // stored for all three options
    bool storeTexts;
    Text hotKey, autoChange, redial;
  };
  const Case cases[] = {
      {"off, texts stored", 0, true, u"F6", u"180", u"30"},
      {"on, texts stored", 1, true, u"END", u"600", u"45"},
      {"non-zero flag counts as on", 0xFFFFFFFF, true, u"END", u"600", u"45"},
      {"on, texts missing", 1, false, u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    registry_.Clear();
    SetUser(setting::kShortcutKeyCheck, Flag(c.flag));
    SetUser(setting::kAclCheck, Flag(c.flag));
    SetUser(setting::kRedialCheck, Flag(c.flag));
    if (c.storeTexts) {
      SetUser(setting::kShortcutName, Str(u"END"));
      SetUser(setting::kAclTime, Str(u"600"));
      SetUser(setting::kRedialTime, Str(u"45"));
    }
    const OptionsRead read = store_.LoadOptions();
    EXPECT_EQ(read.hotKey.enabled, c.flag != 0);
    // Follows the flag and not the stored text: when the option is on and the name is missing, the
    // field still holds a value, an empty text.
    EXPECT_EQ(read.hotKey.name.has_value(), c.flag != 0);
    EXPECT_EQ(read.hotKey.ShownName(), c.hotKey);
    EXPECT_EQ(read.autoChange.ShownSeconds(), c.autoChange);
    EXPECT_EQ(read.redial.ShownSeconds(), c.redial);
    EXPECT_TRUE(read.hotKey.complete && read.autoChange.complete && read.redial.complete);
  }
}

TEST_F(SettingsStoreTest, DnsChoiceDecidesWhichServersAreTaken) {
  struct Case {
    Text index;
    Text checked;                // radio button of the dialog
    std::optional<Text> dialog;  // servers taken by the dialog's loading
    Text setup;                  // servers taken by the main window's set-up
  };
  const Text stored = u"1.1.1.1,9.9.9.9";
  const Case cases[] = {
      {u"", u"1", u"", u""},
      {u"1", u"1", u"", u""},
      {u"2", u"2", stored, stored},
      {u"6", u"6", stored, stored},
      {u"7", u"", std::nullopt, stored},
      {u"x", u"", std::nullopt, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.index));
    registry_.Clear();
    // The empty row leaves the value out, so it covers a choice that was never stored.
    if (!c.index.empty()) SetUser(setting::kSelectDnsIndex, Str(c.index));
    // Servers are stored in each row. The empty result for "1" thus shows that they were passed
    // over, not that they were missing.
    SetUser(setting::kSelectDnsValue, Str(stored));

    const DnsOptionsRead dialog = store_.LoadOptions().dns;
    // An unknown choice does not count as a read failure; only the checked button and the servers
    // reveal it.
    EXPECT_TRUE(dialog.complete);
    EXPECT_EQ(dialog.index, c.index);
    EXPECT_EQ(dialog.CheckedOption(), c.checked);
    EXPECT_EQ(dialog.servers, c.dialog);

    const DnsChoiceRead setup = store_.LoadDnsChoice();
    EXPECT_TRUE(setup.complete);
    EXPECT_EQ(setup.choice, c.index);
    EXPECT_EQ(setup.servers, c.setup);
  }
}

// Each of the dialog's five blocks ends at its first failure and keeps what it
// read; the other blocks are not affected.
TEST_F(SettingsStoreTest, OptionOfTheWrongTypeEndsOnlyItsOwnBlock) {
  // Each row spoils one value of a full set and checks how far its block got. Fields read before
  // the bad value keep their contents, and the bad one and those after it stay without a value.
  struct Case {
    const char* what;
    TextView name;
    sim::SimValue badValue;
    std::function<void(const OptionsRead&)> check;
  };
  const Case cases[] = {
      {"selectdnsindex", setting::kSelectDnsIndex, Flag(3),
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.dns.complete);
         EXPECT_FALSE(r.dns.index);
         // An index that could not be read checks no button, whereas a missing one checks "1".
         EXPECT_EQ(r.dns.CheckedOption(), Text());
         EXPECT_FALSE(r.dns.servers);
       }},
      {"selectdnsvalue", setting::kSelectDnsValue, RegistryBinary{1, 2},
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.dns.complete);
         EXPECT_EQ(r.dns.index, u"3");
         EXPECT_FALSE(r.dns.servers);
       }},
      {"shortcutdelcheck", setting::kShortcutDelCheck, Str(u"1"),
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.hotKey.complete);
         // The cache flag is read before the enabling flag, so its failure leaves both without a
         // value. The text "1" is not accepted for an integer flag.
         EXPECT_FALSE(r.hotKey.clearsCache);
         EXPECT_FALSE(r.hotKey.enabled);
       }},
      {"shortcutkeycheck", setting::kShortcutKeyCheck, Str(u"1"),
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.hotKey.complete);
         EXPECT_EQ(r.hotKey.clearsCache, true);
         EXPECT_FALSE(r.hotKey.enabled);
         // With the enabling flag unread the option does not count as on, so the design text is
         // shown even though "F8" is stored.
         EXPECT_EQ(r.hotKey.ShownName(), u"F6");
       }},
      {"shortcutname", setting::kShortcutName, Flag(9),
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.hotKey.complete);
         // The option stays on without a name, so code that uses the name has to look at it
         // separately.
         EXPECT_EQ(r.hotKey.enabled, true);
         EXPECT_FALSE(r.hotKey.name);
       }},
      {"acltime", setting::kAclTime, sim::OtherTypeValue{7},
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.autoChange.complete);
         EXPECT_EQ(r.autoChange.clearsCache, true);
         EXPECT_EQ(r.autoChange.enabled, true);
         EXPECT_FALSE(r.autoChange.seconds);
       }},
      {"redialcheck", setting::kRedialCheck, RegistryBinary{1, 0, 0, 0},
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.redial.complete);
         EXPECT_FALSE(r.redial.enabled);
       }},
      {"taskmincheck", setting::kTaskMinCheck, Str(u"0"),
       [](const OptionsRead& r) {
         EXPECT_FALSE(r.general.complete);
         EXPECT_EQ(r.general.stopLocalNetwork, true);
         // The default of on applies to a missing value only. One of the wrong type leaves the
         // field empty.
         EXPECT_FALSE(r.general.minimizeOnConnect);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    registry_.Clear();
    SetUser(setting::kSelectDnsIndex, Str(u"3"));
    SetUser(setting::kSelectDnsValue, Str(u"223.5.5.5,223.6.6.6"));
    // All flags are on because the texts behind them are otherwise not read: with the hot key or
    // automatic change off, a bad shortcutname or acltime would go unnoticed and its row would
    // find a complete block.
    for (TextView flag : {setting::kShortcutDelCheck, setting::kShortcutKeyCheck,
                          setting::kAclDelCheck, setting::kAclCheck, setting::kRedialCheck,
                          setting::kStopLocalCheck, setting::kTaskMinCheck}) {
      SetUser(flag, Flag(1));
    }
    SetUser(setting::kShortcutName, Str(u"F8"));
    SetUser(setting::kAclTime, Str(u"300"));
    SetUser(setting::kRedialTime, Str(u"20"));
    // Written last so that it replaces the good value of the same name.
    SetUser(c.name, c.badValue);

    const OptionsRead read = store_.LoadOptions();
    c.check(read);
    // Each bool adds 0 or 1. A sum of 4 out of five means that exactly one block failed, and the
    // row's own check has shown which.
    const int completeBlocks = read.dns.complete + read.hotKey.complete + read.autoChange.complete +
                               read.redial.complete + read.general.complete;
    EXPECT_EQ(completeBlocks, 4);
  }
}

// The DNS choice and the other options are saved by separate calls, and neither writes the values
// of the other. Flags go in as integers 0 or 1, while the seconds and the key name go in as texts.
TEST_F(SettingsStoreTest, ConfirmedOptionsAreStoredWithTheirTypesAndLoadAgain) {
  ASSERT_TRUE(store_.SaveDnsChoice(u"6", u"202.96.128.86,202.96.134.33"));
  OptionsToSave save;
  save.hotKeyClearsCache = true;
  save.hotKeyEnabled = true;
  save.hotKeyName = u"HOME";
  save.minimizeOnConnect = false;
  save.stopLocalNetwork = true;
  save.autoChangeClearsCache = false;
  save.autoChangeEnabled = true;
  save.autoChangeSeconds = u"240";
  save.redialEnabled = false;
  save.redialSeconds = u"15";
  const OptionsSaved saved = store_.SaveOptions(save);
  EXPECT_TRUE(saved.hotKey && saved.autoChange && saved.redial);

  EXPECT_EQ(User(setting::kSelectDnsIndex), Str(u"6"));
  EXPECT_EQ(User(setting::kSelectDnsValue), Str(u"202.96.128.86,202.96.134.33"));
  EXPECT_EQ(User(setting::kShortcutDelCheck), Flag(1));
  EXPECT_EQ(User(setting::kShortcutKeyCheck), Flag(1));
  EXPECT_EQ(User(setting::kShortcutName), Str(u"HOME"));
  EXPECT_EQ(User(setting::kTaskMinCheck), Flag(0));
  EXPECT_EQ(User(setting::kStopLocalCheck), Flag(1));
  EXPECT_EQ(User(setting::kAclDelCheck), Flag(0));
  EXPECT_EQ(User(setting::kAclCheck), Flag(1));
  EXPECT_EQ(User(setting::kAclTime), Str(u"240"));
  EXPECT_EQ(User(setting::kRedialCheck), Flag(0));
  EXPECT_EQ(User(setting::kRedialTime), Str(u"15"));  // written although redial is off

  const OptionsRead read = store_.LoadOptions();
  EXPECT_EQ(read.dns.CheckedOption(), u"6");
  EXPECT_EQ(read.dns.servers, u"202.96.128.86,202.96.134.33");
  EXPECT_EQ(read.hotKey.ShownName(), u"HOME");
  EXPECT_EQ(read.general.minimizeOnConnect, false);
  EXPECT_EQ(read.general.stopLocalNetwork, true);
  EXPECT_EQ(read.autoChange.ShownSeconds(), u"240");
  EXPECT_EQ(read.redial.enabled, false);
  // The stored "15" is not lost: redial is off, so the load leaves it unread and the design text
  // "30" is shown.
  EXPECT_EQ(read.redial.ShownSeconds(), u"30");
}

// Hot key, automatic change and redial are written as separate groups. The two failures hit the
// middle of the first two, and redial is still written in full.
TEST_F(SettingsStoreTest, FailedWriteEndsOnlyItsOwnGroupOfTheConfirm) {
  registry_.FailWrites(keys_.user, setting::kShortcutKeyCheck);
  registry_.FailWrites(keys_.user, setting::kAclCheck);
  OptionsToSave save;
  save.hotKeyName = u"F7";
  save.autoChangeSeconds = u"180";
  save.redialSeconds = u"30";
  const OptionsSaved saved = store_.SaveOptions(save);
  EXPECT_FALSE(saved.hotKey);
  EXPECT_FALSE(saved.autoChange);
  EXPECT_TRUE(saved.redial);
  // Asks only whether the value exists, since the flag itself was left at its default. A group
  // that fails halfway keeps what it had already written.
  EXPECT_TRUE(User(setting::kShortcutDelCheck));  // before the failure
  EXPECT_FALSE(User(setting::kShortcutName));     // after it
  EXPECT_TRUE(User(setting::kAclDelCheck));
  EXPECT_FALSE(User(setting::kAclTime));
  EXPECT_EQ(User(setting::kRedialTime), Str(u"30"));

  // The choice is written before the servers, so when it fails the new servers are not stored next
  // to an older choice.
  registry_.FailWrites(keys_.user, setting::kSelectDnsIndex);
  EXPECT_FALSE(store_.SaveDnsChoice(u"2", u"8.8.8.8,8.8.4.4"));
  EXPECT_FALSE(User(setting::kSelectDnsValue));
}

// No defaults are filled in here: even minimizeOnConnect, which is on when merely missing, has no
// value. A save reports failure for all three groups and does not create the key.
TEST_F(SettingsStoreTest, UserKeyThatCannotBeOpenedLeavesEveryOptionBlockUnread) {
  registry_.DenyAccess(keys_.user);
  const OptionsRead read = store_.LoadOptions();
  EXPECT_FALSE(read.dns.complete || read.hotKey.complete || read.autoChange.complete ||
               read.redial.complete || read.general.complete);
  EXPECT_FALSE(read.general.minimizeOnConnect);
  EXPECT_FALSE(read.dns.index);
  EXPECT_FALSE(store_.LoadDnsChoice().choice);

  const OptionsSaved saved = store_.SaveOptions(OptionsToSave());
  EXPECT_FALSE(saved.hotKey || saved.autoChange || saved.redial);
  EXPECT_FALSE(registry_.HasKey(keys_.user));
}

// The choice is read first and survives the failure. A caller can thus hold the choice "4" with no
// servers, which is not the same as the empty text that goes with "1".
TEST_F(SettingsStoreTest, SetUpDnsChoiceKeepsTheChoiceWhenItsServersHaveTheWrongType) {
  SetUser(setting::kSelectDnsIndex, Str(u"4"));
  SetUser(setting::kSelectDnsValue, Flag(1));
  const DnsChoiceRead read = store_.LoadDnsChoice();
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.choice, u"4");
  EXPECT_FALSE(read.servers);
}

}  // namespace
}  // namespace dezor
