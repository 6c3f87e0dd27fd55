#pragma once
// Where the client keeps its settings: the two registry keys and the names of
// their values. There is no settings file.
#include "core/base/Text.h"
#include "core/ports/RegistryPort.h"

namespace dezor {

struct SettingsKeys {
  // Per-user key: login, language, DNS and connection options.
  RegistryKey user{RegistryRoot::CurrentUser, u"Software\\zivezororirovo", RegistryView::Native};
  // Machine-wide key: the last selection of the main window. It lives in the
  // 32-bit view, where the 32-bit client has always kept it, so that 32- and
  // 64-bit builds share it.
  RegistryKey machine{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo", RegistryView::Wow32};
  // Machine-wide: the record of the route and DNS changes not yet undone
  // (NetworkJournal), beside the selection.
  RegistryKey journal{RegistryRoot::LocalMachine, u"SOFTWARE\\zivezororirovo\\netjournal",
                      RegistryView::Wow32};
};

namespace setting {

// User key. Flags are 32-bit integers (non-zero is true); the others are strings,
// except "password" (see StoredPassword.h).
inline constexpr TextView kSavePassword = u"savepassword";
inline constexpr TextView kUserName = u"username";
inline constexpr TextView kPassword = u"password";
inline constexpr TextView kSaveAutoDial = u"saveautodial";
inline constexpr TextView kSaveLang = u"savelang";
inline constexpr TextView kSelectDnsIndex = u"selectdnsindex";
inline constexpr TextView kSelectDnsValue = u"selectdnsvalue";
inline constexpr TextView kShortcutKeyCheck = u"shortcutkeycheck";
inline constexpr TextView kShortcutName = u"shortcutname";
inline constexpr TextView kShortcutDelCheck = u"shortcutdelcheck";
inline constexpr TextView kAclCheck = u"aclcheck";
inline constexpr TextView kAclTime = u"acltime";
inline constexpr TextView kAclDelCheck = u"acldelcheck";
inline constexpr TextView kRedialCheck = u"redialcheck";
inline constexpr TextView kRedialTime = u"redialtime";
inline constexpr TextView kStopLocalCheck = u"stoplocalcheck";
inline constexpr TextView kTaskMinCheck = u"taskmincheck";

// Machine key. All values are decimal or caption texts; empty and "-1" mean that
// nothing is stored.
inline constexpr TextView kAreaIndex = u"AREACombobox2";
inline constexpr TextView kLineIndex = u"IPCombobox2";
inline constexpr TextView kAppType = u"apptype";
inline constexpr TextView kRouteType = u"routetype";
inline constexpr TextView kGameAreaInfo = u"gameareainfo";
inline constexpr TextView kGameNameInfo = u"gamenameinfo";
inline constexpr TextView kGameClassInfo = u"gameclassinfo";
inline constexpr TextView kNothingStored = u"-1";

}  // namespace setting

}  // namespace dezor
