#pragma once
// The HTTP port on Windows, over WinHTTP. Each request opens its own session
// with the request's user agent and closes every handle before returning.
#include "core/ports/HttpPort.h"

namespace dezor::win32 {

class WinHttpClient : public HttpPort {
 public:
  // The read time-out is WinHTTP's receive time-out; name resolution and
  // connecting keep WinHTTP's defaults. Redirects follow the request's choice.
  // A status of 400 or more is HttpError; a body over the request's
  // maxBodyBytes (at most kMaxHttpBodyBytes) is TooLarge, or cut there when the
  // request asks for it; the body is decoded from the ANSI code page (CP_ACP).
  HttpResponse Send(const HttpRequest& request) override;
};

}  // namespace dezor::win32
