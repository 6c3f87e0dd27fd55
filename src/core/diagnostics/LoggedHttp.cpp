/*
 * Turns a failed exchange into one warning line and hands the response back unchanged. Send
 * forwards to the wrapped port first; if the response is not ok, it builds the line from the
 * method, the URL as cut down by UrlForLog and the words of HttpFailureCause.
 */
#include "core/diagnostics/LoggedHttp.h"

namespace dezor {

std::string UrlForLog(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  // Cut before the search for "@", so one inside the query is not taken for the end of user
  // information.
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t pathStart = url.find('/');
  const std::string_view authority = url.substr(0, pathStart);
  // The last "@" before the path counts: "u:p@x@host:80/a" becomes "host:80/a", while an "@" in
  // the path stays.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) url.remove_prefix(at + 1);
  return std::string(url);
}

std::string HttpFailureCause(const HttpResponse& response) {
  switch (response.outcome) {
    case HttpOutcome::Ok:
      return "ok";
    case HttpOutcome::HttpError:
      return "HTTP status " + std::to_string(response.status);
    case HttpOutcome::Timeout:
      return "timeout";
    case HttpOutcome::ConnectFailed:
      return "connection failed";
    case HttpOutcome::TooLarge:
      return "answer too large";
    case HttpOutcome::Failed:
      break;
  }
  return "broken or dropped answer";
}

HttpResponse LoggedHttp::Send(const HttpRequest& request) {
  HttpResponse response = inner_.Send(request);
  if (!response.ok()) {
    const std::string line = std::string(request.method == HttpMethod::Post ? "POST " : "GET ") +
                             UrlForLog(request.url) + " failed: " + HttpFailureCause(response);
    log_.Write(LogLevel::Warning, "http", Utf8ToText(line));
  }
  return response;
}

}  // namespace dezor
