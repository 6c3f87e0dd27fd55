/*
 * Sends one GET with fixed settings and reduces the outcome to a text, so callers never learn why
 * a request failed.
 */
#include "core/protocol/TextGet.h"

#include "core/protocol/HttpClientDefaults.h"
#include "core/protocol/UrlEncoding.h"

namespace dezor {

Text HttpGetText(HttpPort& http, TextView url) {
  HttpRequest request;
  request.method = HttpMethod::Get;
  // Query syntax is kept as written, so a "&" inside a value must already be escaped here.
  request.url = UrlFromText(url);
  request.userAgent = kTextGetUserAgent;
  request.accept = kHttpAccept;
  request.readTimeoutMs = kTextGetTimeoutMs;
  request.followRedirects = true;
  HttpResponse response = http.Send(request);
  if (!response.ok()) return Text();
  return std::move(response.body);
}

}  // namespace dezor
