#pragma once
// The text GET: how the client downloads discovery answers and the line and
// route lists. One fresh HTTP client per call: 30000 ms read time-out, user
// agent "iisuser_class", redirects followed, the body decoded from the system's
// ANSI code page by the HTTP adapter.
#include "core/base/Text.h"
#include "core/ports/HttpPort.h"

namespace dezor {

// The body of a GET of `url` ("http://host:port/path?query"). Every failure (no
// connection, time-out, HTTP error status, oversized or broken answer) gives an
// empty text, so an empty result stands for both a failure and an empty body.
// Non-ASCII characters of the URL (a user name in a query) are sent as
// percent-encoded UTF-8.
Text HttpGetText(HttpPort& http, TextView url);

}  // namespace dezor
