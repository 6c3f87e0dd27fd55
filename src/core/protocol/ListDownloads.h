#pragma once
// The list downloads: the line catalogue and, when the service offers game
// routing, the game route lists, both fetched right after an accepted login;
// and the line list refresh the user asks for later. Each is a text GET of
//
//   "http://" + ControlServerAddress + path + "?viewstr=" + ListViewToken
//     + "&&viewuser=" + UserName
//
// with the path in the session's language variant. The two characters "&&"
// before "viewuser" are what the control server expects. A received list
// replaces the catalogue in the session as a whole; nothing is ever merged.
#include <optional>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/EventLoop.h"
#include "core/ports/HttpPort.h"
#include "core/session/Session.h"

namespace dezor {

inline constexpr char kLineListPath[] = "/sysadmin/useradmin/vpnlistzelvo21.php";
inline constexpr char kLineListRefreshPath[] = "/sysadmin/useradmin/flushvpnlistzelvo21.php";
inline constexpr char kRouteListPath[] = "/sysadmin/gameapi/routelistzelvo21.php";

// GETs the line list and makes its body, also an empty one, the new
// LineCatalogue. A failed download reads as an empty body, so the login still
// completes and the main window lists no areas. Returns whether the body was
// non-empty.
bool DownloadLineCatalogue(HttpPort& http, Session& session);

struct RouteCatalogueDownload {
  bool requested = false;  // GameModeOffered
  bool received = false;   // a non-empty body became the RouteCatalogue
  // The new items of `routetype` (the route type names in server order) when the
  // lists arrived; unset when the list keeps the items it already has.
  std::optional<std::vector<Text>> routeTypeItems;
  // Whether `routetype` selects its entry 0; only when the lists were requested.
  bool selectFirstRouteType = false;
};

// Only when GameModeOffered: GETs the route lists and makes a non-empty
// body the new RouteCatalogue; an empty body or a failure keeps the catalogue
// the session has. When game routing is not offered nothing is requested and the
// session holds no RouteCatalogue.
RouteCatalogueDownload DownloadRouteCatalogue(HttpPort& http, Session& session);

struct LoginListsResult {
  bool lineListReceived = false;
  RouteCatalogueDownload routes;
};

// The downloads after an accepted login, in order: the line list, then the
// route lists when offered. Needs the session's UserName and ListViewToken.
LoginListsResult DownloadListsAfterLogin(HttpPort& http, Session& session);

struct LineListRefreshResult {
  // True when a new catalogue replaced the old one: the window rebuilds its area
  // lists in full and lists the selected area again.
  bool replaced = false;
  // When nothing was replaced: the message to show. The old catalogue, lists
  // and tree stay as they were.
  Text message;
};

// The refresh command: GETs the refresh list, lets the pending events of `loop`
// run, then makes a non-empty answer the new LineCatalogue. An empty answer
// (every transport error and time-out included) changes nothing. The route
// catalogue is never refreshed.
LineListRefreshResult RefreshLineList(HttpPort& http, Session& session, EventLoop& loop,
                                      const Localizer& localizer);

}  // namespace dezor
