/*
 * Send records the request, runs onSend, and then picks the answer: the front of the queue, else
 * the entry for the URL, else a connection failure. Scripted answers from either source go through
 * WithinBodyLimit, so the request's own size limit decides whether the body arrives whole, cut or
 * not at all.
 */
#include "platform/sim/ScriptedHttp.h"

#include <utility>

namespace dezor::sim {

HttpResponse ScriptedHttp::Body(Text body, int status) {
  HttpResponse response;
  response.outcome = HttpOutcome::Ok;
  response.status = status;
  response.body = std::move(body);
  return response;
}

HttpResponse ScriptedHttp::Failure(HttpOutcome outcome) {
  HttpResponse response;
  // Ok is turned into Failed, so the result never carries the Ok outcome without a scripted body.
  response.outcome = outcome == HttpOutcome::Ok ? HttpOutcome::Failed : outcome;
  return response;
}

HttpResponse ScriptedHttp::ErrorStatus(int status) {
  HttpResponse response;
  response.outcome = HttpOutcome::HttpError;
  response.status = status;
  return response;
}

void ScriptedHttp::AnswerUrl(std::string url, HttpResponse response) {
  byUrl_.insert_or_assign(std::move(url), std::move(response));
}

void ScriptedHttp::Enqueue(HttpResponse response) { queue_.push_back(std::move(response)); }

namespace {

HttpResponse WithinBodyLimit(HttpResponse response, const HttpRequest& request) {
  // A body exactly at the limit passes: with maxBodyBytes 10, 10 characters are returned whole and
  // 11 are refused or cut.
  if (!response.ok() || response.body.size() <= request.maxBodyBytes) return response;
  if (!request.cutAtMaxBody) {
    HttpResponse refused = ScriptedHttp::Failure(HttpOutcome::TooLarge);
    refused.status = response.status;
    return refused;
  }
  response.body.resize(request.maxBodyBytes);
  response.cut = true;
  return response;
}

}  // namespace

HttpResponse ScriptedHttp::Send(const HttpRequest& request) {
  requests_.push_back(request);
  // Runs before the queue is looked at, so a handler can still enqueue the answer to this very
  // request.
  if (onSend) onSend(request);
  if (!queue_.empty()) {
    HttpResponse response = std::move(queue_.front());
    queue_.pop_front();
    return WithinBodyLimit(std::move(response), request);
  }
  const auto found = byUrl_.find(request.url);
  // The table entry is copied, so cutting the body here leaves the script whole for the next
  // request.
  if (found != byUrl_.end()) return WithinBodyLimit(found->second, request);
  return Failure(HttpOutcome::ConnectFailed);
}

std::vector<std::string> ScriptedHttp::RequestedUrls() const {
  std::vector<std::string> urls;
  urls.reserve(requests_.size());
  for (const HttpRequest& request : requests_) urls.push_back(request.url);
  return urls;
}

}  // namespace dezor::sim
