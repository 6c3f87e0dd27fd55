#pragma once
// An HttpPort that passes every request on and writes each failed one to the
// diagnostics log (area "http"): the method, the host and path of the URL and
// the cause ("timeout", "connection failed", "HTTP status 404", ...).
//
// Only the scheme, host, port and path are logged. The query is left out (the
// list downloads carry the list token and the user name there), and so are
// user information before "@" and every request body (the form posts carry
// the password, the digests and the check codes).
#include <string>
#include <string_view>

#include "core/ports/HttpPort.h"
#include "core/ports/LogPort.h"

namespace dezor {

// "host:port/path" of an "http://host:port/path?query#fragment" URL.
std::string UrlForLog(std::string_view url);

// The cause of a failed exchange in words.
std::string HttpFailureCause(const HttpResponse& response);

class LoggedHttp final : public HttpPort {
 public:
  // Both must outlive this port.
  LoggedHttp(HttpPort& inner, LogPort& log) : inner_(inner), log_(log) {}

  HttpResponse Send(const HttpRequest& request) override;

 private:
  HttpPort& inner_;
  LogPort& log_;
};

}  // namespace dezor
