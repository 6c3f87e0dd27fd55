#pragma once
// One HTTP exchange, as the operating system's HTTP client performs it. Each
// call uses a fresh client and releases it afterwards. The core's request
// styles (text GET, form POST with fallback) are built on this port.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/Text.h"

namespace dezor {

enum class HttpMethod { Get, Post };

// A hostile or broken server must not exhaust memory: the default of every
// request's maxBodyBytes.
inline constexpr std::size_t kMaxHttpBodyBytes = 16u * 1024u * 1024u;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;          // "http://host:port/path?query", ASCII
  std::string userAgent;    // sent as User-Agent
  std::string accept;       // sent as Accept; empty sends none
  std::string contentType;  // for POST bodies
  std::string body;         // raw bytes of a POST body
  std::uint32_t readTimeoutMs = 30000;
  bool followRedirects = true;
  // The most body bytes kept. A longer body is refused (TooLarge) unless
  // `cutAtMaxBody` is set: then its first `maxBodyBytes` are the answer and the
  // rest is not read.
  std::size_t maxBodyBytes = kMaxHttpBodyBytes;
  bool cutAtMaxBody = false;
};

enum class HttpOutcome {
  Ok,            // a response with a status below 400 arrived whole (also a 3xx
                 // redirect that the request did not ask to follow)
  HttpError,     // the server answered with a status of 400 or more; no body kept
  Timeout,       // no (complete) answer within the read time-out
  ConnectFailed, // refused, unreachable, name not resolved
  TooLarge,      // the body exceeded the request's maxBodyBytes (and was not to be cut)
  Failed,        // any other failure (dropped connection, malformed answer)
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Failed;
  int status = 0;
  Text body;  // decoded from the system's ANSI code page; empty unless outcome is Ok
  bool cut = false;  // the body was cut at the request's maxBodyBytes

  bool ok() const { return outcome == HttpOutcome::Ok; }
};

class HttpPort {
 public:
  virtual ~HttpPort() = default;
  virtual HttpResponse Send(const HttpRequest& request) = 0;
};

}  // namespace dezor
