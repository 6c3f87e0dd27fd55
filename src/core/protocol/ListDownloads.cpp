/*
 * Downloads the line and route lists and stores the parsed result in the session. All requests
 * share ListUrl, so ControlServerAddress, UserName and ListViewToken must be set beforehand. The
 * downloads differ in how they treat an empty body: the line download at login stores it as the
 * new catalogue, while the route download and the refresh keep what the session has.
 */
#include "core/protocol/ListDownloads.h"

#include "core/lines/GameRoutes.h"
#include "core/lines/LineCatalogue.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/EndpointVariant.h"
#include "core/protocol/TextGet.h"
#include "core/protocol/UrlEncoding.h"

namespace dezor {

namespace {

// Shown when the refresh gets no list.
inline constexpr MessageTexts kRefreshFailedMessage{
    u"无法更新服务器列表，请稍后再试", u"Unable to update the server list, please try again later"};

Text ListUrl(const Session& session, const char* basePath) {
  Text url = u"http://";
  url.append(session.ControlServerAddress);
  url.append(Utf8ToText(EndpointForLanguage(basePath, session.UiLanguage)));
  url.append(u"?viewstr=");
  url.append(session.ListViewToken);
  url.append(u"&&viewuser=");
  // Escaped, so that a name holding "&", "#" or "=" stays one query value.
  url.append(Utf8ToText(FormUrlEncode(session.UserName)));
  return url;
}

}  // namespace

bool DownloadLineCatalogue(HttpPort& http, Session& session) {
  const Text body = HttpGetText(http, ListUrl(session, kLineListPath));
  session.LineCatalogue = ParseCatalogue(body);
  return !body.empty();
}

RouteCatalogueDownload DownloadRouteCatalogue(HttpPort& http, Session& session) {
  RouteCatalogueDownload download;
  if (!session.GameModeOffered) {
    // Drops a catalogue left from an earlier login, so no routes remain when the service does not
    // offer them.
    session.RouteCatalogue.reset();
    return download;
  }
  download.requested = true;
  // Set before the download, so entry 0 is selected even when the request fails and the items stay
  // as they were.
  download.selectFirstRouteType = true;
  const Text body = HttpGetText(http, ListUrl(session, kRouteListPath));
  if (body.empty()) return download;
  session.RouteCatalogue = ParseCatalogue(body);
  download.received = true;
  download.routeTypeItems = RouteTypeNames(session.RouteCatalogue.get());
  return download;
}

LoginListsResult DownloadListsAfterLogin(HttpPort& http, Session& session) {
  LoginListsResult result;
  result.lineListReceived = DownloadLineCatalogue(http, session);
  result.routes = DownloadRouteCatalogue(http, session);
  return result;
}

LineListRefreshResult RefreshLineList(HttpPort& http, Session& session, EventLoop& loop,
                                      const Localizer& localizer) {
  const Text body = HttpGetText(http, ListUrl(session, kLineListRefreshPath));
  // Runs before the empty check, so pending events are handled after a failed download too, and
  // while the old catalogue is still in place.
  loop.ProcessPendingEvents();
  LineListRefreshResult result;
  if (body.empty()) {
    result.message = kRefreshFailedMessage.In(localizer);
    return result;
  }
  session.LineCatalogue = ParseCatalogue(body);
  result.replaced = true;
  return result;
}

}  // namespace dezor
