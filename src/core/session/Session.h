#pragma once
// The whole state of one user session: identity, server addresses, discovery
// values, catalogues, window state, and the setting mirrors.
// The network side keeps its own state: the route flags and lists in
// NetworkConfiguration, what the DNS switch found in DnsSwitch; the connection
// engine keeps the attempt in hand (ConnectionRecord) and its phase.
// Exactly one Session exists per process; it is owned by the application object
// and only the main thread reads or writes it. Components receive it by
// reference; nothing else in the client holds mutable process-wide state.
//
// Conventions: an empty text means "not set"; flags are bools, converted where
// the server speaks text; the connection's options are typed
// (ConnectionOptions: on, off or unset).
#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/Text.h"
#include "core/session/ConnectionOptions.h"

namespace dezor {

class IniDocument;  // in-memory INI document of the line and route catalogues

// Identifies a row of the line tree.
using LineNodeId = std::uint32_t;

struct Session {
  // --- Identity and credentials (set by the login exchange) ---
  bool LoggedIn = false;
  Text UserName;
  Text UserPassword;
  Text UserDigest;       // 32 hex digits
  Text PasswordDigest;   // 32 hex digits
  Text ListViewToken;    // 8 hex digits, sent as "viewstr"
  Text CheckDigestA;     // derived by the main window's set-up step
  Text CheckDigestB;
  Text AccountInfoText;  // whole body of the accepted usercheck answer

  // --- Control server and discovery values ---
  Text ControlServerAddress;   // host:port used for every request
  Text FallbackServerAddress;  // host:port tried once when a request fails
  Text UserPeerIp;
  Text BypassIp;
  Text ServerVersion;           // "2.2" announces a newer client
  bool UpdateForced = false;    // the download is not offered but required
  bool GameModeOffered = false;  // route lists and the game tab
  Text UpdateUrl;
  bool IpChangeOffered = false;  // automatic change and hot key offered
  bool UpdateChosen = false;    // the user chose to download
  int UpdateReminderCount = 0;
  int ExpiryReminderCount = 0;

  // --- Web addresses on the control server (formed once after login) ---
  Text RegisterUrl;
  Text RechargeUrl;
  Text PasswordChangeUrl;
  Text HelpUrl;
  Text FaqUrl;
  Text UserNoticeUrl;
  Text NewsUrl;

  // --- Catalogues: replaced, never merged, on each load ---
  std::shared_ptr<const IniDocument> LineCatalogue;
  // Absent unless GameModeOffered; readers treat absent as empty.
  std::shared_ptr<const IniDocument> RouteCatalogue;

  // --- User interface state ---
  int UiLanguage = 0;  // 1 Simplified, 2 English, 3 Traditional; 0 behaves as 1
  bool MainSetUpPending = false;  // from the show event until the set-up step ran
  int SavedAreaIndex = 0;
  std::optional<LineNodeId> CurrentLineNode;
  std::optional<LineNodeId> SelectedLineNode;
  Text AppDir;  // program folder with a trailing backslash
  int HotKeyAtom = 0;  // the IP-change hot key's global atom

  // --- Setting mirrors ---
  ConnectionOptions Options;
  Text DnsChoice;   // "1" to "6"
  Text DnsServers;  // the chosen DNS servers, empty for the adapters' own

  // --- Game chooser results ---
  Text ChosenRouteName;
  Text ChosenGameName;
  Text ChosenGameArea;
  Text ChosenGameServer;
};

}  // namespace dezor
