/*
 * Loads the advanced settings into the dialog's controls and stores them back, keeping the
 * session's copies of the options in step. FormCreate fills the controls and the session from the
 * saved settings, and FormShow then fits captions, visibility and locks to the session and the
 * connection. The OK button runs a chain of checks, and the window is asked to close only when all
 * of them pass. StoreOptions relies on that chain, because it converts the intervals without
 * checking them again.
 */
#include "core/ui/SettingsDialogModel.h"

#include <optional>

#include "core/base/TextNumber.h"
#include "core/settings/ConnectionOptionMirrors.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/SettingsDialogCaptions.h"

namespace dezor {

namespace {

// The refusal texts in IntervalsAccepted spell this number out, so they must change with it.
constexpr int kLowestRedialSeconds = 15;

// Shows `text` in the edit field of the combo box, selecting its item when
// the list has one.
void SetComboText(ComboBox& combo, const Text& text) {
  combo.text = text;
  combo.selected = combo.IndexOf(text);
}

void SetShown(bool shown, std::initializer_list<Label*> labels,
              std::initializer_list<CheckBox*> boxes) {
  for (Label* label : labels) label->visible = shown;
  for (CheckBox* box : boxes) box->visible = shown;
}

void Disable(std::initializer_list<Label*> labels, std::initializer_list<CheckBox*> boxes) {
  for (Label* label : labels) label->enabled = false;
  for (CheckBox* box : boxes) box->enabled = false;
}

}  // namespace

// An option missing from the saved settings leaves its control in the design state, which is why
// each value is tested before it is copied.
void SettingsDialogModel::FormCreate() {
  const OptionsRead read = context_.settings.LoadOptions();

  // A saved choice that is not a number becomes 0, the value StoreDnsChoice treats as no choice.
  if (read.dns.index) state_.CheckDnsChoice(TextToInt(read.dns.CheckedOption()).value_or(0));
  ApplyDnsChoiceMirrors(read.dns, context_.session);

  const HotKeyOptionsRead& hotKey = read.hotKey;
  if (hotKey.clearsCache) state_.shortcutdelcheck.checked = *hotKey.clearsCache;
  if (hotKey.enabled) state_.shortcutkeycheck.checked = *hotKey.enabled;
  if (hotKey.name) SetComboText(state_.shortcutname, *hotKey.name);

  const AutoChangeOptionsRead& autoChange = read.autoChange;
  if (autoChange.clearsCache) state_.acldelcheck.checked = *autoChange.clearsCache;
  if (autoChange.enabled) state_.aclcheck.checked = *autoChange.enabled;
  if (autoChange.seconds) state_.acltime.text = *autoChange.seconds;

  if (read.redial.enabled) state_.redialcheck.checked = *read.redial.enabled;
  if (read.redial.seconds) state_.redialtime.text = *read.redial.seconds;

  if (read.general.stopLocalNetwork) state_.stoplocalcheck.checked = *read.general.stopLocalNetwork;
  if (read.general.minimizeOnConnect) state_.taskmincheck.checked = *read.general.minimizeOnConnect;

  ApplyConnectionOptionMirrors(read, context_.session.Options);
  // Comes last, once the session's options hold what was read.
  hotKey_.ApplySettings();
}

void SettingsDialogModel::FormShow() {
  const Session& session = context_.session;
  ApplySettingsDialogCaptions(state_, session.UiLanguage, context_.localizer.Converter());

  SettingsDialogState& s = state_;
  const bool ipChangeOffered = session.IpChangeOffered;
  // Sets visibility in both directions, so a later showing can bring back what an earlier one hid.
  // The redial, general and DNS groups do not depend on this offer.
  SetShown(ipChangeOffered, {&s.sGroupBox1, &s.sLabel1, &s.sLabel2, &s.sGroupBox2},
           {&s.aclcheck, &s.acldelcheck, &s.shortcutkeycheck, &s.shortcutdelcheck});
  // SetShown takes only labels and check boxes, so the interval box and the hot key list are set
  // separately.
  s.acltime.visible = ipChangeOffered;
  s.shortcutname.visible = ipChangeOffered;

  if (!connection_.Connected()) return;
  // While connected only the DNS choice can change; the labels are greyed
  // with their groups.
  Disable({&s.sGroupBox1, &s.sLabel1, &s.sLabel2, &s.sGroupBox2, &s.sGroupBox3, &s.sLabel3,
           &s.sLabel4, &s.sGroupBox4},
          {&s.aclcheck, &s.acldelcheck, &s.shortcutkeycheck, &s.shortcutdelcheck, &s.redialcheck,
           &s.stoplocalcheck, &s.taskmincheck});
  s.acltime.enabled = false;
  s.shortcutname.enabled = false;
  s.redialtime.enabled = false;
}

void SettingsDialogModel::sButton1Click() {
  // A refused DNS choice ends the click here, before any other option is checked or written.
  if (!StoreDnsChoice()) return;
  // Only the two switches being on together is refused; either one alone, or neither, passes.
  if (state_.aclcheck.checked && state_.redialcheck.checked) {
    ShowWarningBox(context_, context_.localizer.Localize(
                                 u"自动换IP和自动重拨不能同时启用",
                                 u"Auto redial and Auto Change IP cannot simultaneously enabled"));
    return;
  }
  if (!IntervalsAccepted()) return;
  StoreOptions();
  state_.closeRequested = true;
}

void SettingsDialogModel::sButton2Click() { state_.closeRequested = true; }

// Brings the session's DNS servers in line with the checked choice and saves both. Returns false
// only when the manual choice is checked with an empty address box, after telling the user why.
bool SettingsDialogModel::StoreDnsChoice() {
  Session& session = context_.session;
  const int choice = state_.CheckedDnsChoice();
  if (choice == kDefaultDnsChoice) {
    // Back to the adapters' own servers at once, should they be switched.
    network_.RestoreLocalDns();
    session.DnsServers.clear();
  } else if (choice == kManualDnsChoice) {
    if (state_.dnsiptxt.text.empty()) {
      ShowWarningBox(context_, context_.localizer.Localize(u"DNS IP不能为空", u"DNS IP can not be empty"));
      return false;
    }
    session.DnsServers = state_.dnsiptxt.text;
  } else if (choice != 0) {
    session.DnsServers = Text(PublicDnsServers(choice));
  }
  // The choice is saved as decimal text, which FormCreate turns back into a number: 3 is stored as
  // "3". With no choice checked, both the session's servers and the saved choice stay as they
  // were.
  if (choice != 0) context_.settings.SaveDnsChoice(DecimalText(choice), session.DnsServers);
  return true;
}

// Checks both interval boxes whether or not their options are switched on, and stops at the first
// problem so that one box is shown per click. For the redial interval, an empty text and "14" get
// a warning, "abc" gets the error box, and "15" passes.
bool SettingsDialogModel::IntervalsAccepted() {
  struct IntervalCheck {
    // Refers to the edit field in the state instead of copying it; the checks live only for this
    // call.
    const Edit& box;
    int lowest;
    TextView emptyChinese, emptyEnglish, shortChinese, shortEnglish;
  };
  const IntervalCheck checks[] = {
      {state_.acltime, kLowestAutoChangeSeconds, u"间隔时间不能为空", u"Interval can not be empty",
       u"间隔时间不能小于30秒", u"Interval Time cannot be less than 30 seconds"},
      {state_.redialtime, kLowestRedialSeconds, u"自动重拨间隔时间不能为空",
       u"auto redial Interval can not be empty", u"自动重拨间隔时间不能小于15秒",
       u"auto redial Interval Time cannot be less than 15 seconds"},
  };
  const Localizer& l = context_.localizer;
  for (const IntervalCheck& check : checks) {
    const Text& text = check.box.text;
    if (text.empty()) {
      ShowWarningBox(context_, l.Localize(check.emptyChinese, check.emptyEnglish));
      return false;
    }
    const std::optional<int> seconds = TextToInt(text);
    if (!seconds) {
      // What the whole-number conversion says of any other text.
      ShowErrorBox(context_, u"'" + text + u"' is not a valid integer value");
      return false;
    }
    if (*seconds < check.lowest) {
      ShowWarningBox(context_, l.Localize(check.shortChinese, check.shortEnglish));
      return false;
    }
  }
  return true;
}

// Writes all options in one call, then updates the session's copies. SaveOptions reports
// separately for the hot key, automatic change and redial groups, so one group can fail while the
// others take effect.
void SettingsDialogModel::StoreOptions() {
  const SettingsDialogState& s = state_;
  const Text hotKeyName = s.shortcutname.SelectedText();
  const OptionsSaved saved = context_.settings.SaveOptions(OptionsToSave{
      .hotKeyClearsCache = s.shortcutdelcheck.checked,
      .hotKeyEnabled = s.shortcutkeycheck.checked,
      .hotKeyName = hotKeyName,
      .minimizeOnConnect = s.taskmincheck.checked,
      .stopLocalNetwork = s.stoplocalcheck.checked,
      .autoChangeClearsCache = s.acldelcheck.checked,
      .autoChangeEnabled = s.aclcheck.checked,
      .autoChangeSeconds = s.acltime.text,
      .redialEnabled = s.redialcheck.checked,
      .redialSeconds = s.redialtime.text,
  });
  // A group's mirrors follow only what its group wrote whole; the other
  // mirrors follow the boxes whatever the settings took.
  ConnectionOptions& options = context_.session.Options;
  if (saved.hotKey) {
    options.HotKeyEnabled = SwitchOf(s.shortcutkeycheck.checked);
    // With the hot key switched off, the session keeps the name it had before; the intervals below
    // follow the same rule.
    if (s.shortcutkeycheck.checked) options.HotKeyName = hotKeyName;
    // Runs after the mirrors are set, the same order as in FormCreate.
    hotKey_.ApplySettings();
  }
  options.HotKeyClearsCache = SwitchOf(s.shortcutdelcheck.checked);
  if (saved.autoChange) {
    options.AutoChangeEnabled = SwitchOf(s.aclcheck.checked);
    // IntervalsAccepted has already made sure that this text is a whole number and not below the
    // limit.
    if (s.aclcheck.checked) options.AutoChangeSeconds = TextToInt(s.acltime.text);
  }
  options.AutoChangeClearsCache = SwitchOf(s.acldelcheck.checked);
  options.MinimizeOnConnect = SwitchOf(s.taskmincheck.checked);
  options.StopLocalNetwork = SwitchOf(s.stoplocalcheck.checked);
  if (saved.redial) {
    options.RedialEnabled = SwitchOf(s.redialcheck.checked);
    if (s.redialcheck.checked) options.RedialSeconds = TextToInt(s.redialtime.text);
  }
}

}  // namespace dezor
