#pragma once
// What each reading and writing moment of the settings store exchanges with
// its window. A reading step stops at its first failure; every value it
// reached is set (a missing value as its default), the values after the
// failure stay nullopt and `complete` stays false.
#include <optional>

#include "core/base/Text.h"
#include "core/settings/StoredPassword.h"

namespace dezor {

// Design texts of the settings dialog's boxes, shown while nothing was read.
inline constexpr TextView kDesignHotKeyName = u"F6";
inline constexpr TextView kDesignAutoChangeSeconds = u"180";
inline constexpr TextView kDesignRedialSeconds = u"30";

// --- Login window (user key) ---

// Read when the login window is created, in this order.
struct LoginValuesRead {
  std::optional<bool> savePassword;        // "savepassword", false when missing
  std::optional<Text> userName;            // "username", read only when remembering
  std::optional<StoredPassword> password;  // "password", read only when remembering
  // "savelang" as stored (empty when missing); the language start rule interprets it.
  std::optional<Text> language;
  bool complete = false;
};

// Written after an accepted login.
struct LoginValuesToSave {
  bool savePassword = false;  // `chkpass`
  bool saveAutoDial = false;  // `chkstatus`
  int languageIndex = 0;      // index of `lang`
  Text userName;              // `edt_user` as typed; stored only when remembering
  Text password;              // `edt_pass` as typed; stored protected, only when remembering
};

// --- Settings dialog (user key), five blocks read in this order ---

struct DnsOptionsRead {
  std::optional<Text> index;  // "selectdnsindex" as stored, empty when missing
  // The DNS servers the choice brings: empty for an empty index or "1", the
  // stored "selectdnsvalue" for "2" to "6"; nullopt (left as they were) for any
  // other index or when the block stopped before.
  std::optional<Text> servers;
  bool complete = false;

  // The option whose radio button is checked: "1" for an empty index, "1" to "6"
  // as stored; empty (none checked) for any other text or when nothing was read.
  Text CheckedOption() const;
};

struct HotKeyOptionsRead {
  std::optional<bool> clearsCache;  // "shortcutdelcheck"
  std::optional<bool> enabled;      // "shortcutkeycheck"
  std::optional<Text> name;         // "shortcutname", read only when enabled (empty when missing)
  bool complete = false;

  Text ShownName() const { return name ? *name : Text(kDesignHotKeyName); }
};

struct AutoChangeOptionsRead {
  std::optional<bool> clearsCache;  // "acldelcheck"
  std::optional<bool> enabled;      // "aclcheck"
  std::optional<Text> seconds;      // "acltime", read only when enabled (empty when missing)
  bool complete = false;

  Text ShownSeconds() const { return seconds ? *seconds : Text(kDesignAutoChangeSeconds); }
};

struct RedialOptionsRead {
  std::optional<bool> enabled;  // "redialcheck"
  std::optional<Text> seconds;  // "redialtime", read only when enabled (empty when missing)
  bool complete = false;

  Text ShownSeconds() const { return seconds ? *seconds : Text(kDesignRedialSeconds); }
};

struct GeneralOptionsRead {
  std::optional<bool> stopLocalNetwork;   // "stoplocalcheck"
  std::optional<bool> minimizeOnConnect;  // "taskmincheck", true when missing
  bool complete = false;
};

struct OptionsRead {
  DnsOptionsRead dns;
  HotKeyOptionsRead hotKey;
  AutoChangeOptionsRead autoChange;
  RedialOptionsRead redial;
  GeneralOptionsRead general;
};

// Written by the dialog's confirm, after the DNS choice (SaveDnsChoice).
struct OptionsToSave {
  bool hotKeyClearsCache = false;      // `shortcutdelcheck`
  bool hotKeyEnabled = false;          // `shortcutkeycheck`
  Text hotKeyName;                     // `shortcutname`, written in both states
  bool minimizeOnConnect = true;       // `taskmincheck`
  bool stopLocalNetwork = false;       // `stoplocalcheck`
  bool autoChangeClearsCache = false;  // `acldelcheck`
  bool autoChangeEnabled = false;      // `aclcheck`
  Text autoChangeSeconds;              // `acltime`, written in both states
  bool redialEnabled = false;          // `redialcheck`
  Text redialSeconds;                  // `redialtime`, written in both states
};

// Which of the three guarded groups of the confirm were written whole; the
// dialog applies a group's mirrors and hot key only when its group was.
struct OptionsSaved {
  // "shortcutdelcheck", "shortcutkeycheck", "shortcutname"
  bool hotKey = false;
  // "taskmincheck", "stoplocalcheck", "acldelcheck", "aclcheck", "acltime"
  bool autoChange = false;
  // "redialcheck", "redialtime"
  bool redial = false;
};

// --- Main window set-up: the DNS choice (user key) ---

struct DnsChoiceRead {
  std::optional<Text> choice;  // `DnsChoice`: "selectdnsindex" as stored, empty when missing
  // `DnsServers`: "selectdnsvalue" when the choice is neither empty nor "1",
  // otherwise empty; nullopt when the step stopped before.
  std::optional<Text> servers;
  bool complete = false;
};

// --- Main window selection (machine key) ---

// The game selection and active tab restored by the set-up step.
struct MainSelectionRead {
  // Set only when the game selection is restored: the `routetype` index and the
  // captions of `gameareainfo`, `gamenameinfo`, `gameclassinfo` (empty for an
  // empty or "-1" stored caption).
  std::optional<int> routeTypeIndex;
  std::optional<Text> gameAreaInfo;
  std::optional<Text> gameNameInfo;
  std::optional<Text> gameClassInfo;
  std::optional<int> activePage;  // 0 general tab, 1 game tab
  bool complete = false;
};

// The area and line restored by the full rebuild of the area lists: the stored
// index, or 0 when nothing is stored. Never negative; the caller checks it
// against the number of entries.
struct AreaLineIndexesRead {
  std::optional<int> areaIndex;  // "AREACombobox2"
  std::optional<int> lineIndex;  // "IPCombobox2"
  bool complete = false;
};

// Written when the logged-in main window closes. Indexes are -1 for "none".
struct MainSelection {
  int areaIndex = -1;       // `AreaTxt2`
  int lineIndex = -1;       // `IPAddrTxt`
  int activePage = 0;       // `sPageControl1`
  int routeTypeIndex = -1;  // `routetype`
  Text gameAreaInfo;        // captions of the three game labels
  Text gameNameInfo;
  Text gameClassInfo;
};

}  // namespace dezor
