// The advanced settings window's model: what its create step loads, what it
// shows per offer, connection and language, and the confirm's checks, their
// order and what each stores and applies.
#include <gtest/gtest.h>

#include "core/base/TextNumber.h"
#include "core/ipchange/HotKeyRegistrar.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/SettingsDialogModel.h"
#include "platform/sim/RecordingNetworkChanges.h"
#include "platform/sim/SimHotKeys.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

// Windows virtual-key codes, the form in which the simulated hot keys record what was registered.
constexpr std::uint16_t kF9 = 0x78;
constexpr std::uint16_t kHome = 0x24;

// Holds everything that outlives a single window: registry, session, connection, hot key and
// network record. A test can therefore confirm in one window, open another and see what the first
// one left behind.
class SettingsDialogTest : public ::testing::Test {
 protected:
  test::UiTestBench b_;
  sim::SimHotKeys keys_;
  std::vector<Text> statusTexts_;
  // Takes references to the bench and to keys_, so it is declared after them. The callback
  // captures this and appends each status text to statusTexts_, which has to exist before the
  // first call.
  HotKeyRegistrar hotKey_{b_.session, b_.localizer, keys_, b_.diagnostics,
                          [this](TextView text) { statusTexts_.emplace_back(text); }};
  sim::RecordingNetworkChanges network_{b_.loop};

  // Writes straight to the user key, bypassing the store, so a test can arrange values with a
  // chosen type.
  void Store(TextView name, sim::SimValue value) { b_.registry.Set(b_.keys.user, name, std::move(value)); }
  bool Stored(TextView name) const { return b_.registry.Get(b_.keys.user, name).has_value(); }

  // A window as the user opens it: created, then shown.
  std::unique_ptr<SettingsDialogModel> Open() {
    // Create has to come before show, since it fills the boxes from the registry and show then
    // sets visibility, enabling and captions. Session, connection and registry must be arranged
    // before this call for the window to reflect them.
    auto model = std::make_unique<SettingsDialogModel>(b_.context, hotKey_, network_, b_.connection);
    model->FormCreate();
    model->FormShow();
    return model;
  }
};

// Follows stored values to two places: the boxes of the window and the session's mirrors, which
// are checked separately because they can differ. The manual DNS list, for example, reaches the
// session but not its box.
TEST_F(SettingsDialogTest, CreateLoadsTheStoredOptionsIntoTheBoxesAndTheMirrorsAndRegistersTheHotKey) {
  Store(setting::kSelectDnsIndex, Text(u"6"));
  Store(setting::kSelectDnsValue, Text(u"1.1.1.1,1.0.0.1"));
  Store(setting::kShortcutKeyCheck, std::uint32_t{1});
  Store(setting::kShortcutName, Text(u"F9"));
  Store(setting::kShortcutDelCheck, std::uint32_t{1});
  Store(setting::kAclCheck, std::uint32_t{1});
  Store(setting::kAclTime, Text(u"240"));
  Store(setting::kRedialTime, Text(u"45"));  // redial off: the box keeps its design text
  Store(setting::kStopLocalCheck, std::uint32_t{1});

  const auto model = Open();
  const SettingsDialogState& s = model->State();
  EXPECT_TRUE(s.sRadioButton6.checked);
  // The number of the checked DNS radio button, 1 to 6, or 0 when none is checked.
  EXPECT_EQ(s.CheckedDnsChoice(), 6);
  // A manual list stored earlier is not shown; the box opens with its design text.
  EXPECT_EQ(s.dnsiptxt.text, u"202.96.128.86,202.96.134.33");
  EXPECT_TRUE(s.shortcutkeycheck.checked);
  EXPECT_EQ(s.shortcutname.SelectedText(), u"F9");
  EXPECT_TRUE(s.aclcheck.checked);
  EXPECT_EQ(s.acltime.text, u"240");
  EXPECT_FALSE(s.redialcheck.checked);
  // The stored 45 is not shown because redial was never switched on; the automatic change above is
  // on, so its stored 240 is.
  EXPECT_EQ(s.redialtime.text, u"30");
  EXPECT_TRUE(s.stoplocalcheck.checked);
  EXPECT_TRUE(s.taskmincheck.checked);  // checked while never stored

  const Session& session = b_.session;
  EXPECT_EQ(session.DnsChoice, u"6");
  EXPECT_EQ(session.DnsServers, u"1.1.1.1,1.0.0.1");
  EXPECT_EQ(session.Options.HotKeyEnabled, Switch::On);
  EXPECT_EQ(session.Options.HotKeyName, u"F9");
  EXPECT_EQ(session.Options.HotKeyClearsCache, Switch::On);
  EXPECT_EQ(session.Options.AutoChangeSeconds, 240);
  EXPECT_EQ(session.Options.RedialEnabled, Switch::Off);
  EXPECT_EQ(session.Options.StopLocalNetwork, Switch::On);
  EXPECT_EQ(session.Options.MinimizeOnConnect, Switch::On);
  // Opening the window is enough to register the stored hot key; no confirm is needed.
  ASSERT_EQ(keys_.registered.size(), 1u);
  EXPECT_EQ(keys_.registered.begin()->second, kF9);

  // Each opening creates the window again: the key is registered once still.
  Open();
  EXPECT_EQ(keys_.registered.size(), 1u);
  // Reopening must not pile up atom references either: the count has to be 1 after two openings,
  // or the name would stay held once the key is released.
  EXPECT_EQ(keys_.atomReferences, 1);
}

// 7 lies outside the choices 1 to 6. The session still takes the index as it was stored, while the
// server list stays as it was because there is no list for that index.
TEST_F(SettingsDialogTest, CreateWithAnUnknownDnsIndexChecksNoChoiceAndKeepsTheServers) {
  b_.session.DnsServers = u"9.9.9.9";
  Store(setting::kSelectDnsIndex, Text(u"7"));
  const auto model = Open();
  EXPECT_EQ(model->State().CheckedDnsChoice(), 0);
  EXPECT_EQ(b_.session.DnsChoice, u"7");
  EXPECT_EQ(b_.session.DnsServers, u"9.9.9.9");
}

TEST_F(SettingsDialogTest, ShowHidesTheIpChangeGroupsWithoutTheOfferAndDisablesAllButDnsWhileConnected) {
  struct Case {
    const char* name;
    bool offered;
    bool connected;
    bool ipChangeShown;
    bool optionsEnabled;
  };
  // The offer decides on visibility and the connection on enabling, independently: an offered
  // group stays visible while connected but can't be changed.
  const Case cases[] = {
      {"offered, disconnected", true, false, true, true},
      {"not offered", false, false, false, true},
      {"offered, connected", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are set before the window opens, because visibility and enabling are worked out when it
    // is shown.
    b_.session.IpChangeOffered = c.offered;
    b_.connection.SetConnected(c.connected);
    const auto model = Open();
    const SettingsDialogState& s = model->State();
    // The automatic change and hot key groups with their contents. A control missing from this
    // list would not be noticed if it stayed visible without the offer.
    for (const bool shown : {s.sGroupBox1.visible, s.aclcheck.visible, s.acltime.visible,
                             s.sLabel1.visible, s.acldelcheck.visible, s.sGroupBox2.visible,
                             s.shortcutkeycheck.visible, s.shortcutname.visible,
                             s.shortcutdelcheck.visible}) {
      EXPECT_EQ(shown, c.ipChangeShown);
    }
    // Groups 3 to 5 don't depend on the offer and are visible in every case.
    EXPECT_TRUE(s.sGroupBox3.visible && s.sGroupBox4.visible && s.sGroupBox5.visible);
    for (const bool enabled :
         {s.sGroupBox1.enabled, s.aclcheck.enabled, s.acltime.enabled, s.sLabel1.enabled,
          s.sLabel2.enabled, s.acldelcheck.enabled, s.sGroupBox2.enabled, s.shortcutkeycheck.enabled,
          s.shortcutname.enabled, s.shortcutdelcheck.enabled, s.sGroupBox3.enabled,
          s.redialcheck.enabled, s.redialtime.enabled, s.sLabel3.enabled, s.sLabel4.enabled,
          s.stoplocalcheck.enabled, s.sGroupBox4.enabled, s.taskmincheck.enabled}) {
      EXPECT_EQ(enabled, c.optionsEnabled);
    }
    // The DNS group and the confirm button stay usable while connected, so a DNS choice can still
    // be made and stored then.
    EXPECT_TRUE(s.sGroupBox5.enabled && s.sRadioButton2.enabled && s.sRadioButton6.enabled &&
                s.dnsiptxt.enabled && s.sButton1.enabled);
  }
}

TEST_F(SettingsDialogTest, ShowSetsTheCaptionsOfTheInterfaceLanguage) {
  struct Case {
    int language;
    const char16_t* caption;
    const char16_t* interval;
    const char16_t* confirm;
    const char16_t* clearCache;
  };
  const Case cases[] = {
      {1, u"高级设置", u"时间间隔为：", u"确认", u"换IP时自动清理IE缓存和Cookies"},
      {2, u"Advanced settings", u"Interval:", u"OK", u"Auto clean  IE cache and Cookies when change ip"},
      // Traditional: its own column (an ASCII colon) converted.
      {3, u"高級設置", u"時間間隔為:", u"確認", u"換IP時自動清理IE緩存和Cookies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // Read when the window is shown, so a new window is opened for each language. The two
    // clear-cache boxes share one text.
    b_.session.UiLanguage = c.language;
    const auto model = Open();
    const SettingsDialogState& s = model->State();
    EXPECT_EQ(s.caption, c.caption);
    EXPECT_EQ(s.sLabel1.text, c.interval);
    EXPECT_EQ(s.sButton1.text, c.confirm);
    EXPECT_EQ(s.acldelcheck.text, c.clearCache);
    EXPECT_EQ(s.shortcutdelcheck.text, c.clearCache);
  }
}

TEST_F(SettingsDialogTest, ConfirmChecksInOrderAndStopsAtTheFirstRefusalWithTheWindowOpen) {
  struct Case {
    const char* name;
    void (*edit)(SettingsDialogState&);
    const char16_t* message;
    bool dnsStored;  // the DNS choice is stored before the option checks
  };
  // Several rows break more than one rule at once, so the single message proves the order. The
  // first has an empty DNS list and an empty interval, and just the DNS message may appear. The
  // order is: DNS list, both automatics on, change interval, redial interval. The intervals are
  // checked even with their boxes off: 29 is refused with the change off, and 14 with redial off.
  // "3O" ends in a letter, so it fails as a number rather than as too small.
  const Case cases[] = {
      {"manual DNS empty", [](SettingsDialogState& s) {
         s.CheckDnsChoice(6);
         s.dnsiptxt.text.clear();
         s.acltime.text.clear();
       }, u"DNS IP不能为空", false},
      {"both automatic", [](SettingsDialogState& s) {
         s.aclcheck.checked = true;
         s.redialcheck.checked = true;
         s.acltime.text.clear();
       }, u"自动换IP和自动重拨不能同时启用", true},
      {"interval empty before redial empty", [](SettingsDialogState& s) {
         s.acltime.text.clear();
         s.redialtime.text.clear();
       }, u"间隔时间不能为空", true},
      {"interval 29, change off", [](SettingsDialogState& s) { s.acltime.text = u"29"; },
       u"间隔时间不能小于30秒", true},
      {"interval not a number", [](SettingsDialogState& s) { s.acltime.text = u"3O"; },
       u"'3O' is not a valid integer value", true},
      {"redial empty", [](SettingsDialogState& s) {
         s.acltime.text = u"30";
         s.redialtime.text.clear();
       }, u"自动重拨间隔时间不能为空", true},
      {"redial 14, redial off", [](SettingsDialogState& s) { s.redialtime.text = u"14"; },
       u"自动重拨间隔时间不能小于15秒", true},
      {"redial not a number", [](SettingsDialogState& s) { s.redialtime.text = u"1 5"; },
       u"'1 5' is not a valid integer value", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the DNS choice stored by one case would make the stored check of the next one
    // pass or fail wrongly.
    b_.registry.Clear();
    b_.prompt.requests.clear();
    const auto model = Open();
    // A fixed choice that needs no list, so the DNS step passes unless the edit below switches to
    // the manual choice 6.
    model->MutableState().CheckDnsChoice(2);
    c.edit(model->MutableState());
    model->sButton1Click();
    // Comparing the whole list also proves that no second message followed the first.
    EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{c.message});
    EXPECT_FALSE(model->State().closeRequested);
    EXPECT_EQ(Stored(setting::kSelectDnsIndex), c.dnsStored);
    // The option groups are written after all checks have passed, so a refusal at any of them
    // leaves this value missing.
    EXPECT_FALSE(Stored(setting::kAclCheck));  // no option stored
  }
}

// The limits are inclusive: 30 seconds for the change and 15 for redial pass, while 14 is refused.
TEST_F(SettingsDialogTest, ConfirmAcceptsTheLowestIntervalsAndAnsweresInEnglish) {
  b_.session.UiLanguage = 2;
  auto model = Open();
  model->MutableState().acltime.text = u"30";
  model->MutableState().redialtime.text = u"15";
  model->sButton1Click();
  EXPECT_TRUE(b_.prompt.requests.empty());
  EXPECT_TRUE(model->State().closeRequested);

  // A second window, since the first one has already asked to be closed. The prompt list is still
  // empty here, so the message below belongs to this confirm.
  model = Open();
  model->MutableState().redialtime.text = u"14";
  model->sButton1Click();
  EXPECT_EQ(b_.prompt.Texts(),
            std::vector<Text>{u"auto redial Interval Time cannot be less than 15 seconds"});
}

// Checks one confirm at three ends: the values read back from the store, the session's mirrors,
// and the registered hot key. A value could be stored correctly and still not be applied before
// the next opening.
TEST_F(SettingsDialogTest, ConfirmStoresTheOptionsAndAppliesThemToTheMirrorsAndTheHotKey) {
  const auto model = Open();
  SettingsDialogState& s = model->MutableState();
  s.CheckDnsChoice(6);
  s.dnsiptxt.text = u"1.1.1.1,1.0.0.1";
  s.shortcutkeycheck.checked = true;
  // An index into the list of key names; the stored name HOME and the key code checked below both
  // follow from it.
  s.shortcutname.selected = 7;  // HOME
  s.shortcutdelcheck.checked = true;
  s.aclcheck.checked = true;
  s.acltime.text = u"60";
  s.redialtime.text = u"20";  // stored although redial is off
  s.stoplocalcheck.checked = true;
  s.taskmincheck.checked = false;
  model->sButton1Click();
  EXPECT_TRUE(b_.prompt.requests.empty());
  EXPECT_TRUE(model->State().closeRequested);

  const OptionsRead read = b_.settings.LoadOptions();
  EXPECT_EQ(read.dns.CheckedOption(), u"6");
  EXPECT_EQ(read.dns.servers, u"1.1.1.1,1.0.0.1");
  EXPECT_EQ(read.hotKey.ShownName(), u"HOME");
  EXPECT_EQ(read.hotKey.clearsCache, true);
  EXPECT_EQ(read.autoChange.ShownSeconds(), u"60");
  EXPECT_EQ(read.redial.enabled, false);
  // Looked up as a raw value, because the redial interval is not shown by the window while redial
  // is off. It also proves that the interval is stored as text.
  EXPECT_EQ(b_.registry.Get(b_.keys.user, setting::kRedialTime), sim::SimValue(Text(u"20")));
  EXPECT_EQ(read.general.stopLocalNetwork, true);
  EXPECT_EQ(read.general.minimizeOnConnect, false);

  const ConnectionOptions& o = b_.session.Options;
  EXPECT_EQ(b_.session.DnsServers, u"1.1.1.1,1.0.0.1");
  EXPECT_EQ(o.HotKeyName, u"HOME");
  EXPECT_EQ(o.AutoChangeEnabled, Switch::On);
  EXPECT_EQ(o.AutoChangeSeconds, 60);
  EXPECT_EQ(o.RedialEnabled, Switch::Off);
  EXPECT_EQ(o.StopLocalNetwork, Switch::On);
  EXPECT_EQ(o.MinimizeOnConnect, Switch::Off);
  ASSERT_EQ(keys_.registered.size(), 1u);
  EXPECT_EQ(keys_.registered.begin()->second, kHome);
  // The manual choice must not restore the local DNS; that belongs to choice 1.
  EXPECT_EQ(network_.CountOf("RestoreLocalDns"), 0u);

  // Switched off again: the key is released.
  const auto again = Open();
  // The new window loaded the box as checked. Clearing it and confirming has to unregister HOME,
  // not merely store the switch.
  again->MutableState().shortcutkeycheck.checked = false;
  again->sButton1Click();
  EXPECT_TRUE(keys_.registered.empty());
  EXPECT_EQ(b_.session.Options.HotKeyEnabled, Switch::Off);
}

TEST_F(SettingsDialogTest, ConfirmOfTheDnsChoicesSetsTheirServersAndTheDefaultRestoresAtOnce) {
  struct Case {
    int choice;
    const char16_t* servers;
  };
  // Choice 1 stands last on purpose of the check: the session then still holds the servers of
  // choice 5, so the empty list proves that they are removed and not just never set.
  const Case cases[] = {{2, u"8.8.8.8,8.8.4.4"},
                        {3, u"223.5.5.5,223.6.6.6"},
                        {4, u"208.67.222.222,208.67.220.220"},
                        {5, u"114.114.114.119,114.114.115.119"},
                        {1, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Makes the count of restores below belong to this case alone.
    network_.Clear();
    const auto model = Open();
    model->MutableState().CheckDnsChoice(c.choice);
    model->sButton1Click();
    EXPECT_EQ(b_.session.DnsServers, c.servers);
    const OptionsRead read = b_.settings.LoadOptions();
    // The choice is stored as decimal text, so the number is turned into text before comparing.
    EXPECT_EQ(read.dns.CheckedOption(), DecimalText(c.choice));
    EXPECT_EQ(network_.CountOf("RestoreLocalDns"), c.choice == 1 ? 1u : 0u);
  }
}

TEST_F(SettingsDialogTest, AGroupThatCouldNotBeStoredKeepsItsMirrorsWhileTheOthersFollowTheBoxes) {
  const auto model = Open();
  // Set after the window was opened, so loading is unaffected and just the write of this one value
  // fails at the confirm.
  b_.registry.FailWrites(b_.keys.user, setting::kAclCheck);
  SettingsDialogState& s = model->MutableState();
  s.aclcheck.checked = true;
  s.acldelcheck.checked = true;
  s.stoplocalcheck.checked = true;
  model->sButton1Click();
  // A failed write doesn't hold the window open the way a refused check does.
  EXPECT_TRUE(model->State().closeRequested);
  const ConnectionOptions& o = b_.session.Options;
  EXPECT_EQ(o.AutoChangeEnabled, Switch::Off);  // as loaded
  // Stored apart from the switch that failed, so this mirror follows its box. If one failure
  // blocked all the mirrors, this and the next line would break.
  EXPECT_EQ(o.AutoChangeClearsCache, Switch::On);
  EXPECT_EQ(o.StopLocalNetwork, Switch::On);
}

// Disabled boxes still hold what create loaded, and the confirm stores them again. If they were
// left blank or skipped while loading, changing the DNS during a connection would wipe the redial
// settings.
TEST_F(SettingsDialogTest, WhileConnectedTheDisabledOptionsAreStoredUnchanged) {
  Store(setting::kRedialCheck, std::uint32_t{1});
  Store(setting::kRedialTime, Text(u"40"));
  b_.connection.SetConnected(true);
  const auto model = Open();
  model->MutableState().CheckDnsChoice(3);
  model->sButton1Click();
  const OptionsRead read = b_.settings.LoadOptions();
  EXPECT_EQ(read.redial.enabled, true);
  EXPECT_EQ(read.redial.ShownSeconds(), u"40");
  EXPECT_EQ(read.dns.CheckedOption(), u"3");
}

// Both a DNS choice and an option are edited first, so the missing values show that cancel writes
// neither kind.
TEST_F(SettingsDialogTest, CancelStoresNothing) {
  const auto model = Open();
  model->MutableState().CheckDnsChoice(2);
  model->MutableState().aclcheck.checked = true;
  model->sButton2Click();
  EXPECT_TRUE(model->State().closeRequested);
  EXPECT_FALSE(Stored(setting::kSelectDnsIndex));
  EXPECT_FALSE(Stored(setting::kAclCheck));
}

}  // namespace
}  // namespace dezor
