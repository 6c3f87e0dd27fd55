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
// Conventions: an empty text means "not set"; byte flags hold 0 or 1; the
// connection's options are typed (ConnectionOptions: on, off or unset); some
// discovery and window values are the texts "2" (yes) and "1" (no).
#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/Text.h"
#include "core/session/ConnectionOptions.h"

namespace dezor {

class IniDocument;  // in-memory INI document of the line and route catalogues

// Identifies a row of the line tree.
using LineNodeId = std::uint32_t;

using ByteFlag = std::uint8_t;

// GameModeOffered when the service offers game routing (route lists, game tab).
inline constexpr TextView kGameModeOn = u"2";
// MainShowState from the show event until the set-up step ran, and after it.
inline constexpr TextView kMainShowPending = u"2";
inline constexpr TextView kMainShowDone = u"1";

struct Session {
  // --- Identity and credentials (set by the login exchange) ---
  ByteFlag LoggedIn = 0;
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
  Text ServerVersion;          // "2.2" announces a newer client
  Text UpdateMode;             // "3" forces the download
  Text GameModeOffered;        // "2": route lists and the game tab
  Text UpdateUrl;
  Text IpChangeOffered;        // "2": automatic change and hot key offered
  Text UpdateChoice;           // "2" once the user chose to download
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
  // Absent unless GameModeOffered is "2"; readers treat absent as empty.
  std::shared_ptr<const IniDocument> RouteCatalogue;

  // --- User interface state ---
  int UiLanguage = 0;  // 1 Simplified, 2 English, 3 Traditional; 0 behaves as 1
  Text MainShowState;  // "2" from the show event until the set-up step ran, then "1"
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
