/*
 * Turns a page address into one size-capped GET through the HTTP port and copies the answer into a
 * FetchedPage. An address without a web scheme and host returns the default Failed page before a
 * request is built.
 */
#include "core/pages/PageFetch.h"

#include "core/pages/PageLinks.h"
#include "core/protocol/HttpClientDefaults.h"
#include "core/protocol/UrlEncoding.h"

namespace dezor {

FetchedPage FetchPage(HttpPort& http, TextView address) {
  FetchedPage page;
  if (!IsHttpAddress(address)) return page;
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = UrlFromText(WithoutFragment(address));
  request.userAgent = kPageViewUserAgent;
  request.accept = kHttpAccept;
  request.readTimeoutMs = kPageReadTimeoutMs;
  request.followRedirects = true;
  request.maxBodyBytes = kPageReadCapBytes;
  request.cutAtMaxBody = true;
  HttpResponse response = http.Send(request);
  page.outcome = response.outcome;
  page.status = response.status;
  // Outcome and status are copied before this test, so a failed page still tells why.
  if (!response.ok()) return page;
  page.html = std::move(response.body);
  page.cut = response.cut;
  return page;
}

}  // namespace dezor
