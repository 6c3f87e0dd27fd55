#pragma once
// A scripted HTTP port for model tests. Answers come from a queue (consumed in
// order, first) or else from a table keyed by the exact request URL; a request
// that neither covers fails as if the connection were refused. Every request is
// recorded as it was sent. A scripted body longer than the request's
// maxBodyBytes (counting one byte per character) is refused or cut as a real
// adapter does.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ports/HttpPort.h"

namespace dezor::sim {

class ScriptedHttp : public HttpPort {
 public:
  // Ready-made answers.
  static HttpResponse Body(Text body, int status = 200);
  static HttpResponse Failure(HttpOutcome outcome);  // no body; Ok is not a failure
  static HttpResponse ErrorStatus(int status);       // an HTTP error status

  // Every request to exactly `url` gets `response` (replacing an earlier script).
  void AnswerUrl(std::string url, HttpResponse response);
  // The next request, whatever its URL, gets `response`.
  void Enqueue(HttpResponse response);

  HttpResponse Send(const HttpRequest& request) override;

  // Called as each request is sent, before it is answered: a test blocks the
  // virtual clock there, as a slow server blocks the main thread.
  std::function<void(const HttpRequest&)> onSend;

  const std::vector<HttpRequest>& Requests() const { return requests_; }
  std::vector<std::string> RequestedUrls() const;

 private:
  std::deque<HttpResponse> queue_;
  std::map<std::string, HttpResponse> byUrl_;
  std::vector<HttpRequest> requests_;
};

}  // namespace dezor::sim
