#pragma once
// The HTTP port on Linux, over cpp-httplib, with the semantics of the Windows
// adapter: a fresh client per request, the request's user agent and Accept,
// the read time-out per read, redirects as the request asks, a status of 400
// or more as HttpError, a body over the request's maxBodyBytes refused or cut
// there as the request asks, and the body decoded from the ANSI code page the server writes in.
#include <string>

#include "core/ports/HttpPort.h"

namespace dezor::native {

class HttplibClient : public HttpPort {
 public:
  // `codePage`: iconv name of the code page of response bodies. The default is
  // the ANSI code page of Simplified Chinese Windows (936, GBK).
  explicit HttplibClient(std::string codePage = "CP936");

  HttpResponse Send(const HttpRequest& request) override;

 private:
  std::string codePage_;
};

}  // namespace dezor::native
